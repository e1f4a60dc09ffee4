// A read-only window that shows a text file (a report) in a fixed-pitch
// font, beside the program's panels. It does not block: the caller shows it,
// goes on (asks a question, prints), then closes it.
#pragma once

#include <string>
#include <vector>

// Shows a Windows-1252 text; form feeds appear as a rule between the pages.
// Returns a handle > 0.
int rt_visionneuse_ouvrir(const std::string& titre, const std::string& texte);
// Closes the window of a handle; -1 when there is none.
int rt_visionneuse_fermer(int handle);

// Tests: the handles of the windows shown now, in opening order.
std::vector<int> rt_visionneuses_ouvertes();
// Tests: the text a window was given, "" for no window.
std::string rt_visionneuse_texte(int handle);
// Tests: what the window of a handle displays, in UTF-8 (with its page rules).
std::string rt_visionneuse_affichage_utf8(int handle);
