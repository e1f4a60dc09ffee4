// Texts typed by the operator that the program's files could not keep as
// typed: the files are Windows-1252 text with a fixed layout, so a character
// outside that code page would turn into '?', and a line break, a tab or
// another control character would break the layout. The bidirectional
// controls (overrides, embeddings, isolates, direction marks) are refused
// whatever the code page: they reorder what a reader sees of the text.
#pragma once

#include <QString>

struct RtCaractereRefuse {
    int position = -1;      // index of the character in the text, from 0; -1: none
    char32_t code = 0;      // its Unicode value
    bool controle = false;  // a control character; otherwise one Windows-1252 has no byte for
    bool bidi = false;      // a bidirectional control (also `controle`)
    bool refuse() const { return position >= 0; }
};

// The first character of the text that the files cannot keep, counted in
// characters (a character outside the basic plane counts once).
RtCaractereRefuse rt_caractere_refuse(const QString& texte);
// The same for the text of a text field or a text box; none for any other
// control.
RtCaractereRefuse rt_caractere_refuse(int panel, int control);
