// Typed texts checked against what the files can keep.
#include "rt_saisie.h"

#include "rt_ui_interne.h"
#include "rt_util.h"

#include <QLineEdit>
#include <QPlainTextEdit>

using namespace rt_interne;

namespace {
// C0 controls, DEL and the C1 controls (which also stand for the five bytes
// Windows-1252 leaves undefined).
bool est_controle(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }
// Overrides and embeddings, isolates, and the three direction marks.
bool est_bidi(char32_t c) {
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F || c == 0x061C;
}
}  // namespace

RtCaractereRefuse rt_caractere_refuse(const QString& texte) {
    RtCaractereRefuse r;
    int position = 0;
    for (qsizetype i = 0; i < texte.size(); ++position) {
        const qsizetype debut = i;
        char32_t c = texte[i].unicode();
        ++i;
        if (QChar::isHighSurrogate(c) && i < texte.size() && texte[i].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(static_cast<char16_t>(c), texte[i].unicode());
            ++i;
        }
        const QString un = texte.mid(debut, i - debut);
        const bool bidi = est_bidi(c);
        const bool controle = bidi || est_controle(c);
        // A character Windows-1252 holds comes back from its byte unchanged.
        if (controle || rt_from_cp1252(rt_to_cp1252(un)) != un) {
            r.position = position;
            r.code = c;
            r.controle = controle;
            r.bidi = bidi;
            return r;
        }
    }
    return r;
}

RtCaractereRefuse rt_caractere_refuse(int panel, int control) {
    Control* c = control_of(panel, control);
    if (!c || !c->w) return {};
    if (c->kind == Kind::String) return rt_caractere_refuse(static_cast<QLineEdit*>(c->w.data())->text());
    if (c->kind == Kind::TextBox)
        return rt_caractere_refuse(static_cast<QPlainTextEdit*>(c->w.data())->toPlainText());
    return {};
}
