/*
 * Keeps a table of read-only text windows, each reached by an integer handle. Opening converts the
 * text, builds and sizes the window, then stores it beside the bytes it came from; the other calls
 * go through the same table. The table owns the windows, so removing an entry also destroys its
 * widget. Qt needs its application object before the first opening.
 */
#include "rt_visionneuse.h"

#include "rt_util.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>

#include <map>
#include <memory>

namespace {

struct Visionneuse {
    std::string texte;
    std::unique_ptr<QPlainTextEdit> vue;
};

std::map<int, Visionneuse> g_visionneuses;
int g_prochain = 1;

constexpr int kColonnes = 80;
constexpr int kLignes = 60;  // a report page

// Line ends as a text stream reads them; a form feed becomes a rule on its own line.
QString affichage(const std::string& texte) {
    const QString brut = rt_from_cp1252(texte);
    const QString regle = QString(kColonnes, QChar(0x2500));
    QString s;
    s.reserve(brut.size());
    for (qsizetype i = 0; i < brut.size(); ++i) {
        const QChar c = brut[i];
        // Drops only the CR of a CR LF pair; a lone CR stays in the text.
        if (c == QLatin1Char('\r') && i + 1 < brut.size() && brut[i + 1] == QLatin1Char('\n')) continue;
        if (c == QLatin1Char('\f')) {
            // Ends a pending line first: "A\fB" gives A, the rule and B on three lines, while a
            // leading form feed adds no blank line.
            if (!s.isEmpty() && !s.endsWith(QLatin1Char('\n'))) s += QLatin1Char('\n');
            s += regle;
            s += QLatin1Char('\n');
            continue;
        }
        s += c;
    }
    return s;
}

}  // namespace

int rt_visionneuse_ouvrir(const std::string& titre, const std::string& texte) {
    auto vue = std::make_unique<QPlainTextEdit>();
    vue->setReadOnly(true);
    vue->setLineWrapMode(QPlainTextEdit::NoWrap);
    vue->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont police = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    police.setStyleHint(QFont::TypeWriter);
    vue->setFont(police);
    vue->setPlainText(affichage(texte));
    vue->setWindowTitle(rt_from_cp1252(titre));
    // A whole page in view when the screen allows it.
    const QFontMetrics fm(police);
    QSize taille(fm.horizontalAdvance(QLatin1Char('0')) * (kColonnes + 4) + 30,
                 fm.lineSpacing() * kLignes + 20);
    // Without a primary screen the page size is used unbounded.
    if (const QScreen* ecran = QGuiApplication::primaryScreen())
        taille = taille.boundedTo(ecran->availableGeometry().size() * 9 / 10);
    vue->resize(taille);
    vue->show();
    vue->raise();
    // Numbers only go up, so a closed handle is not given out again and the map's key order is the
    // opening order.
    const int h = g_prochain++;
    g_visionneuses[h] = Visionneuse{texte, std::move(vue)};
    return h;
}

int rt_visionneuse_fermer(int handle) {
    auto it = g_visionneuses.find(handle);
    if (it == g_visionneuses.end()) return -1;
    g_visionneuses.erase(it);
    return 0;
}

std::vector<int> rt_visionneuses_ouvertes() {
    std::vector<int> handles;
    // A window closed from its title bar is only hidden: its entry and text stay until
    // rt_visionneuse_fermer().
    for (const auto& [h, v] : g_visionneuses)
        if (v.vue->isVisible()) handles.push_back(h);
    return handles;
}

std::string rt_visionneuse_texte(int handle) {
    auto it = g_visionneuses.find(handle);
    return it == g_visionneuses.end() ? std::string() : it->second.texte;
}

std::string rt_visionneuse_affichage_utf8(int handle) {
    auto it = g_visionneuses.find(handle);
    if (it == g_visionneuses.end()) return {};
    return it->second.vue->toPlainText().toStdString();
}
