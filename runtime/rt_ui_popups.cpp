// Popups (message, three-button and file selection), through the scripted
// responder or Qt's dialogs, and the mouse cursors.
#include "rt_ui_interne.h"

#include "rt_signal.h"
#include "rt_util.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTranslator>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

using namespace rt_interne;

namespace {

PopupResponder g_responder;
const void* g_origine = nullptr;  // of the next popup's text
std::string g_suggestion;         // the next file dialog's name
bool g_wait_cursor = false;
int g_mouse_cursor = VAL_DEFAULT_CURSOR;

// Accept-button texts of the file dialog, by VAL_OK_BUTTON .. VAL_SELECT_BUTTON.
const char* const kFileButtonsEnglish[4] = {"OK", "Save", "Load", "Select"};
std::string g_file_buttons[4] = {"OK", "Save", "Load", "Select"};

// The extension that a default file pattern such as "*.cfg" or "points.cfg"
// gives a saved file ("cfg"); empty when it has none or a wildcard in it.
std::string extension_du_motif(const std::string& motif) {
    std::string name;
    rt_split_path(motif, nullptr, &name);
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || dot + 1 == name.size()) return {};
    const std::string ext = name.substr(dot + 1);
    return ext.find_first_of("*?[;") == std::string::npos ? ext : std::string();
}

// The program names several patterns in one text, separated by ';'
// ("*.dra;*.drv;*.dcv"); Qt's dialog takes one pattern per word of a filter.
// The filters: all the patterns together first, then each on its own.
QStringList filtres_qt(const std::string& liste) {
    QStringList motifs;
    for (const QString& m : rt_chemin_vers_qt(liste).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!m.trimmed().isEmpty()) motifs << m.trimmed();
    QStringList filtres;
    if (motifs.isEmpty()) return filtres;
    filtres << motifs.join(QLatin1Char(' '));
    if (motifs.size() > 1) filtres << motifs;
    return filtres;
}

// A name typed without an extension gets the pattern's, as the Open dialog
// filtered on the pattern would otherwise never list the file.
std::string with_extension(const std::string& path, const std::string& ext) {
    std::string name;
    rt_split_path(path, nullptr, &name);
    if (ext.empty() || name.empty() || name.find('.') != std::string::npos) return path;
    return path + "." + ext;
}

class PopupDialog : public QDialog {
public:
    PopupDialog(const PopupRequest& r) : req_(r) {
        setWindowTitle(rt_from_cp1252(r.title));
        setModal(true);
        auto* v = new QVBoxLayout(this);
        auto* text = new QLabel(rt_from_cp1252(r.text));
        text->setWordWrap(true);
        text->setMinimumWidth(360);
        text->setMaximumWidth(560);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        v->addWidget(text);
        auto* h = new QHBoxLayout;
        h->addStretch();
        for (int i = 0; i < 3; ++i) {
            if (r.buttons[i].empty()) continue;
            auto* b = new QPushButton(rt_mnemonic_label(r.buttons[i].c_str()));
            b->setAutoDefault(false);
            b->setDefault(false);
            const int n = i + 1;
            connect(b, &QPushButton::clicked, this, [this, n] { done(n); });
            h->addWidget(b);
            if (n == r.activeButton) b->setFocus();
        }
        v->addLayout(h);
    }
protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            done(req_.enterButton);
            return;
        }
        if (e->key() == Qt::Key_Escape) {
            done(req_.escapeButton);
            return;
        }
        QDialog::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent* e) override {
        setResult(req_.escapeButton);
        QDialog::closeEvent(e);
    }
private:
    PopupRequest req_;
};

// A line of text asked for, with OK and Cancel.
class PromptDialog : public QDialog {
public:
    explicit PromptDialog(const PopupRequest& r) {
        setWindowTitle(rt_from_cp1252(r.title));
        setModal(true);
        auto* v = new QVBoxLayout(this);
        auto* text = new QLabel(rt_from_cp1252(r.text));
        text->setWordWrap(true);
        text->setMinimumWidth(420);
        text->setMaximumWidth(560);
        v->addWidget(text);
        field_ = new QLineEdit;
        if (r.maxLength > 0) field_->setMaxLength(r.maxLength);
        v->addWidget(field_);
        auto* h = new QHBoxLayout;
        h->addStretch();
        auto* ok = new QPushButton(rt_mnemonic_label(r.buttons[0].c_str()));
        auto* cancel = new QPushButton(rt_mnemonic_label(r.buttons[1].c_str()));
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, [this] { done(1); });
        connect(cancel, &QPushButton::clicked, this, [this] { done(2); });
        connect(field_, &QLineEdit::returnPressed, this, [this] { done(1); });
        h->addWidget(ok);
        h->addWidget(cancel);
        v->addLayout(h);
        field_->setFocus();
    }
    std::string texte() const { return rt_to_cp1252(field_->text()); }
protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape) {
            done(2);
            return;
        }
        QDialog::keyPressEvent(e);
    }
private:
    QLineEdit* field_ = nullptr;
};

PopupAnswer qt_answer(const PopupRequest& r) {
    PopupAnswer a;
    if (r.kind == PopupRequest::Prompt) {
        PromptDialog dlg(r);
        a.button = dlg.exec() == 1 ? 1 : 2;
        if (a.button == 1) a.text = dlg.texte();
        return a;
    }
    if (r.kind == PopupRequest::FileSelect) {
        // The directory, the pattern and the path chosen are file names: they
        // stay in the file system's encoding; the title is a text.
        QFileDialog dlg(nullptr, rt_from_cp1252(r.title), rt_chemin_vers_qt(r.directory));
        const QString motif = rt_chemin_vers_qt(r.fileSpec);
        QStringList filters = filtres_qt(!r.fileTypes.empty() ? r.fileTypes : r.fileSpec);
        filters << QStringLiteral("*");
        dlg.setNameFilters(filters);
        const bool save = r.buttonLabel == VAL_SAVE_BUTTON;
        dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        // Set before the dialog shows, so that its overwrite question names the real file.
        if (save) dlg.setDefaultSuffix(rt_chemin_vers_qt(extension_du_motif(r.fileSpec)));
        const int label = r.buttonLabel >= VAL_OK_BUTTON && r.buttonLabel <= VAL_SELECT_BUTTON
                              ? r.buttonLabel : VAL_OK_BUTTON;
        dlg.setLabelText(QFileDialog::Accept, rt_mnemonic_label(g_file_buttons[label].c_str()));
        if (!r.suggestion.empty()) dlg.selectFile(rt_chemin_vers_qt(r.suggestion));
        else if (!motif.isEmpty() && !motif.contains(QLatin1Char('*')) && !motif.contains(QLatin1Char(';')))
            dlg.selectFile(motif);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) {
            a.button = VAL_NO_FILE_SELECTED;
            return a;
        }
        QString choisi = dlg.selectedFiles().first();
        // A name typed over the one offered, or over a file highlighted in
        // the list, is the one used.
        if (auto* nom = dlg.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); save && nom) {
            const QString tape = nom->text().trimmed();
            if (!tape.isEmpty() && !tape.contains(QLatin1Char('"'))) {
                QString c = QDir(dlg.directory()).absoluteFilePath(tape);
                if (QFileInfo(c).suffix().isEmpty() && !dlg.defaultSuffix().isEmpty()) c += QLatin1Char('.') + dlg.defaultSuffix();
                choisi = c;
            }
        }
        const QString f = QDir::toNativeSeparators(choisi);
        a.path = rt_chemin_de_qt(f);
        a.button = QFileInfo::exists(f) ? VAL_EXISTING_FILE_SELECTED : VAL_NEW_FILE_SELECTED;
        return a;
    }
    PopupDialog dlg(r);
    int res = dlg.exec();
    if (res < 1 || res > 3) res = r.escapeButton;
    a.button = res;
    return a;
}

// At most one override cursor of ours: the wait cursor (not over a popup),
// else the mouse cursor the program chose. Keeping a single entry on Qt's
// override stack means turning one off can never pop the other.
int g_popup_depth = 0;
bool g_cursor_pushed = false;

void apply_cursor() {
    if (!qApp) return;
    Qt::CursorShape shape = Qt::ArrowCursor;
    bool wanted = true;
    if (g_wait_cursor && g_popup_depth == 0) shape = Qt::WaitCursor;
    else if (g_mouse_cursor == VAL_HELP_CURSOR) shape = Qt::WhatsThisCursor;
    else if (g_mouse_cursor == VAL_HOUR_GLASS_CURSOR) shape = Qt::WaitCursor;
    else if (g_mouse_cursor == VAL_CHECK_CURSOR) shape = Qt::PointingHandCursor;
    else wanted = false;
    if (!wanted) {
        if (g_cursor_pushed) QApplication::restoreOverrideCursor();
        g_cursor_pushed = false;
    } else if (g_cursor_pushed) {
        QApplication::changeOverrideCursor(shape);
    } else {
        QApplication::setOverrideCursor(shape);
        g_cursor_pushed = true;
    }
}

struct PopupCursorScope {
    PopupCursorScope() { ++g_popup_depth; apply_cursor(); }
    ~PopupCursorScope() { --g_popup_depth; apply_cursor(); }
};

}  // namespace

namespace rt_interne {

PopupAnswer ask(const PopupRequest& demande) {
    // Waiting on a person: a signal's end may come now, or while it waits.
    RtAttenteSure attente;
    CallbackScope scope;  // no idle callback while a popup is up
    PopupCursorScope cursor;
    PopupRequest r = demande;
    r.origine = g_origine;
    g_origine = nullptr;
    if (r.kind == PopupRequest::FileSelect) r.suggestion = g_suggestion;
    g_suggestion.clear();
    if (g_responder) return g_responder(r);
    // A program without windows has no dialog to show: nobody is asked.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return rt_repondeur_sans_personne(QCoreApplication::applicationName().toStdString())(r);
    // Without a window manager nobody gives the window its keyboard back once
    // a dialog closes: the window that had it is activated again, the focus
    // on the control that had it (the program may then move it).
    const QPointer<QWidget> fenetre = QApplication::activeWindow();
    const QPointer<QWidget> focus = QApplication::focusWidget();
    const PopupAnswer a = qt_answer(r);
    if (fenetre && fenetre->isVisible()) {
        fenetre->activateWindow();
        if (focus && focus->window() == fenetre && focus->isVisible() && focus->isEnabled())
            focus->setFocus(Qt::OtherFocusReason);
    }
    return a;
}

void reset_cursors() {
    if (g_wait_cursor) SetWaitCursor(0);
    if (g_mouse_cursor != VAL_DEFAULT_CURSOR) SetMouseCursor(VAL_DEFAULT_CURSOR);
}

}  // namespace rt_interne

// ================================================================ popups

void rt_popup_origine(const void* origine) { g_origine = origine; }
void rt_file_suggestion(const std::string& path) { g_suggestion = path; }

PopupResponder rt_set_popup_responder(PopupResponder responder) {
    PopupResponder old = std::move(g_responder);
    g_responder = std::move(responder);
    return old;
}

PopupAnswer rt_popup_qt(const PopupRequest& request) { return qt_answer(request); }

PopupResponder rt_repondeur_sans_personne(const std::string& programme) {
    return [programme](const PopupRequest& r) {
        PopupAnswer a;
        std::string reponse;
        switch (r.kind) {
        case PopupRequest::Message:
            a.button = 1;
            reponse = "OK";
            break;
        case PopupRequest::Generic:
            a.button = r.escapeButton >= 1 && r.escapeButton <= 3 ? r.escapeButton : 1;
            reponse = r.buttons[a.button - 1];
            break;
        case PopupRequest::FileSelect:
            a.button = VAL_NO_FILE_SELECTED;
            reponse = "no file";
            break;
        case PopupRequest::Prompt:
            a.button = 2;
            reponse = r.buttons[1];
            break;
        }
        auto texte = [](const std::string& t) {
            QString q = rt_from_cp1252(t).simplified();
            q.remove(QStringLiteral("__"));
            return q.toLocal8Bit().toStdString();
        };
        std::fprintf(stderr, "%s: nobody to answer \"%s\": %s -> %s\n", programme.c_str(), texte(r.title).c_str(),
                     texte(r.kind == PopupRequest::FileSelect ? r.fileSpec : r.text).c_str(), texte(reponse).c_str());
        std::fflush(stderr);
        return a;
    };
}

int MessagePopup(const char* title, const char* message) {
    PopupRequest r;
    r.kind = PopupRequest::Message;
    r.title = title ? title : "";
    r.text = message ? message : "";
    r.buttons[0] = "OK";
    r.activeButton = r.enterButton = r.escapeButton = 1;
    ask(r);
    return 0;
}

int GenericMessagePopup(const char* title, const char* message, const char* button1,
                        const char* button2, const char* button3, int activeButton,
                        int enterButton, int escapeButton) {
    PopupRequest r;
    r.kind = PopupRequest::Generic;
    r.title = title ? title : "";
    r.text = message ? message : "";
    r.buttons[0] = button1 ? button1 : "";
    r.buttons[1] = button2 ? button2 : "";
    r.buttons[2] = button3 ? button3 : "";
    r.activeButton = activeButton;
    r.enterButton = enterButton;
    r.escapeButton = escapeButton;
    const PopupAnswer a = ask(r);
    return (a.button >= 1 && a.button <= 3) ? a.button : escapeButton;
}

int rt_prompt_popup(const char* title, const char* message, const char* ok, const char* cancel, int maxLength,
                    std::string* response) {
    PopupRequest r;
    r.kind = PopupRequest::Prompt;
    r.title = title ? title : "";
    r.text = message ? message : "";
    r.buttons[0] = ok && *ok ? ok : "OK";
    r.buttons[1] = cancel && *cancel ? cancel : "Cancel";
    r.activeButton = r.enterButton = 1;
    r.escapeButton = 2;
    r.maxLength = maxLength > 0 ? maxLength : 0;
    const PopupAnswer a = ask(r);
    if (a.button != 1) return 0;
    if (response) {
        *response = a.text;
        // A scripted answer is held to the same length as the field would be.
        if (r.maxLength > 0 && static_cast<int>(response->size()) > r.maxLength) response->resize(r.maxLength);
    }
    return 1;
}

int FileSelectPopup(const char* defaultDirectory, const char* defaultFileSpec,
                    const char* fileTypeList, const char* title, int buttonLabel,
                    int restrictDirectory, int restrictExtension, int allowCancel,
                    int allowMakeDirectory, std::string* path) {
    PopupRequest r;
    r.kind = PopupRequest::FileSelect;
    r.title = title ? title : "";
    r.directory = defaultDirectory ? defaultDirectory : "";
    r.fileSpec = defaultFileSpec ? defaultFileSpec : "";
    r.fileTypes = fileTypeList ? fileTypeList : "";
    r.buttonLabel = buttonLabel;
    const PopupAnswer a = ask(r);
    if (a.button == VAL_NO_FILE_SELECTED || a.path.empty()) {
        if (path) path->clear();
        return VAL_NO_FILE_SELECTED;
    }
    if (buttonLabel == VAL_SAVE_BUTTON) {
        const std::string kept = with_extension(a.path, extension_du_motif(r.fileSpec));
        if (kept != a.path) {
            if (path) *path = kept;
            return rt_file_exists(kept) ? VAL_EXISTING_FILE_SELECTED : VAL_NEW_FILE_SELECTED;
        }
    }
    if (path) *path = a.path;
    return a.button == VAL_NEW_FILE_SELECTED ? VAL_NEW_FILE_SELECTED : VAL_EXISTING_FILE_SELECTED;
}

namespace {
// Qt's own catalogue in use (none: Qt's English texts).
std::unique_ptr<QTranslator> g_traduction_qt;
}  // namespace

int rt_set_qt_language(const char* code) {
    if (g_traduction_qt) {
        QCoreApplication::removeTranslator(g_traduction_qt.get());
        g_traduction_qt.reset();
    }
    const QString langue = QString::fromLatin1(code ? code : "");
    // Qt's texts are English already.
    if (!qApp || langue.isEmpty() || langue == QLatin1String("en")) return 0;
    // Among the program's own files first (a copy shipped with it), then Qt's own folder.
    const QString dossiers[] = {rt_chemin_vers_qt(MakePathname(rt_dossier_donnees(), "translations")),
                                QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    auto t = std::make_unique<QTranslator>();
    for (const QString& d : dossiers) {
        if (!t->load(QStringLiteral("qtbase_") + langue, d)) continue;
        // Every widget gets a language-change event: a dialog up now follows too.
        QCoreApplication::installTranslator(t.get());
        g_traduction_qt = std::move(t);
        return 0;
    }
    return -1;
}

void rt_set_file_button_labels(const char* ok, const char* save, const char* load, const char* select) {
    const char* const given[4] = {ok, save, load, select};
    for (int i = 0; i < 4; ++i)
        g_file_buttons[i] = (given[i] && *given[i]) ? given[i] : kFileButtonsEnglish[i];
}

int SetWaitCursor(int on) {
    if (!qApp) return 0;
    g_wait_cursor = on != 0;
    apply_cursor();
    return 0;
}

int SetMouseCursor(int cursor) {
    if (!qApp) return 0;
    const bool known = cursor == VAL_HELP_CURSOR || cursor == VAL_HOUR_GLASS_CURSOR ||
                       cursor == VAL_CHECK_CURSOR;
    g_mouse_cursor = known ? cursor : VAL_DEFAULT_CURSOR;
    apply_cursor();
    return 0;
}

int GetMouseCursor(int* cursor) {
    if (cursor) *cursor = g_mouse_cursor;
    return 0;
}

