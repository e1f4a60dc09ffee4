#include "rt_util.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <memory>

// ---------------------------------------------------------------- encoding

namespace {
// Bytes 0x80-0x9F of Windows-1252; the five bytes it leaves undefined map to
// the C1 controls of the same value, as Windows does, so that every byte
// comes back unchanged. Our own table: the result must not depend on which
// code pages the Qt build happens to carry.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
}  // namespace

QString rt_from_cp1252(const char* text) {
    if (!text) return {};
    const size_t n = std::strlen(text);
    QString out;
    out.reserve(static_cast<qsizetype>(n));
    for (size_t i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        out += QChar(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b));
    }
    return out;
}

QString rt_from_cp1252(const std::string& text) { return rt_from_cp1252(text.c_str()); }

std::string rt_to_cp1252(const QString& text) {
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out += static_cast<char>(u);
            continue;
        }
        char c = '?';  // no Windows-1252 byte for it
        for (int k = 0; k < 32; ++k)
            if (kCp1252High[k] == u) c = static_cast<char>(0x80 + k);
        // One '?' for a character outside the basic plane, not one per half.
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        out += c;
    }
    return out;
}

QString rt_mnemonic_label(const char* text) {
    QString s = rt_from_cp1252(text);
    s.replace(QLatin1Char('&'), QLatin1String("&&"));
    s.replace(QLatin1String("__"), QLatin1String("&"));
    return s;
}

// ---------------------------------------------------------------- Fmt

namespace {
// Fixed notation with the given decimals, always with a point whatever the C
// locale, and as long as the value needs (1e300 has 301 digits).
std::string fixed_text(double value, int decimals) {
    std::string buf(330 + static_cast<size_t>(decimals), '\0');
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                 std::chars_format::fixed, decimals);
    if (r.ec != std::errc()) return {};
    buf.resize(static_cast<size_t>(r.ptr - buf.data()));
    return buf;
}
}  // namespace

std::string rt_format_real(double value) {
    std::string s = fixed_text(value, 6);
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
}

std::string vFmtStr(const char* format, va_list args) {
    std::string out;
    if (!format) return out;
    // The target part ("%s<") names where the text goes; only the source part is produced.
    const char* src = std::strchr(format, '<');
    src = src ? src + 1 : format;
    for (const char* p = src; *p; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        ++p;
        if (!*p) break;
        switch (*p) {
        case '%': out += '%'; break;
        case 's': {
            const char* a = va_arg(args, const char*);
            if (a) out += a;
            break;
        }
        case 'd':
        case 'i': out += std::to_string(va_arg(args, int)); break;
        case 'c': out += static_cast<char>(va_arg(args, int)); break;
        case 'f': {
            double v = va_arg(args, double);
            int prec = -1;
            if (p[1] == '[' && p[2] == 'p') {
                const char* q = p + 3;
                int n = 0;
                while (*q >= '0' && *q <= '9') n = std::min(n * 10 + (*q++ - '0'), 1000);
                if (*q == ']') {
                    prec = n;
                    p = q;
                }
            }
            if (prec < 0) {
                out += rt_format_real(v);
            } else {
                out += fixed_text(v, prec);
            }
            break;
        }
        default: out += '%'; out += *p; break;
        }
    }
    return out;
}

std::string FmtStr(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    std::string s = vFmtStr(format, ap);
    va_end(ap);
    return s;
}

int Fmt(char* target, size_t size, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    std::string s = vFmtStr(format, ap);
    va_end(ap);
    CopyString(target, size, s.c_str());
    return static_cast<int>(std::min(s.size(), size ? size - 1 : 0));
}

void CopyString(char* target, size_t size, const char* source) {
    if (!target || size == 0) return;
    size_t n = source ? std::strlen(source) : 0;
    if (n >= size) n = size - 1;
    if (n) std::memmove(target, source, n);
    target[n] = '\0';
}

// ---------------------------------------------------------------- files and paths

QString rt_chemin_vers_qt(const std::string& path) {
#ifdef _WIN32
    return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
#else
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
#endif
}

std::string rt_chemin_de_qt(const QString& path) {
#ifdef _WIN32
    const QByteArray b = path.toUtf8();
#else
    const QByteArray b = QFile::encodeName(path);
#endif
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

namespace {
std::string g_project_dir;
}  // namespace

std::string GetProjectDir() {
    if (!g_project_dir.empty()) return g_project_dir;
    if (QCoreApplication::instance())
        return rt_chemin_de_qt(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
    return ".";
}

void rt_set_project_dir(const std::string& dir) { g_project_dir = dir; }

namespace {
// Whether the folder refuses new files, as the program would create them:
// permissions, a read-only mount and the rights of the user all count. A
// folder that is not there refuses nothing here: writes into it fail where
// they are made, and say so.
bool dossier_refuse_les_fichiers(const std::string& dossier) {
    if (!QFileInfo(rt_chemin_vers_qt(dossier)).isDir()) return false;
    QTemporaryFile essai(rt_chemin_vers_qt(MakePathname(dossier, ".qxtorv2-essai-XXXXXX")));
    return !essai.open();  // removed again when it goes
}

// The installed layout, relative to the program's directory (set by the
// build to match where the package puts them).
#ifndef QX_DOSSIER_DONNEES
#define QX_DOSSIER_DONNEES "../share/qxtorv2c"
#endif
#ifndef QX_DOSSIER_LABORATOIRE
#define QX_DOSSIER_LABORATOIRE "../../etc/qxtorv2c"
#endif

std::string a_cote_du_programme(const char* relatif) {
    return rt_chemin_de_qt(QDir::toNativeSeparators(
        QDir::cleanPath(rt_chemin_vers_qt(GetProjectDir()) + QLatin1Char('/') + QLatin1String(relatif))));
}
}  // namespace

bool rt_programme_installe() {
    // Decided once for a program directory.
    static std::string programme;
    static bool installe = false;
    const std::string dir = GetProjectDir();
    if (dir != programme || programme.empty()) {
        programme = dir;
        installe = QFileInfo(rt_chemin_vers_qt(a_cote_du_programme(QX_DOSSIER_DONNEES))).isDir();
    }
    return installe;
}

std::string rt_dossier_donnees() {
    return rt_programme_installe() ? a_cote_du_programme(QX_DOSSIER_DONNEES) : GetProjectDir();
}

std::string rt_dossier_laboratoire() {
    return rt_programme_installe() ? a_cote_du_programme(QX_DOSSIER_LABORATOIRE) : GetProjectDir();
}

std::string rt_dossier_ecriture() {
    // Decided once for a program directory.
    static std::string programme;
    static bool refuse = false;
    const std::string dir = GetProjectDir();
    const bool installe = rt_programme_installe();
    if (dir != programme || programme.empty()) {
        programme = dir;
        // An installed program's directory is the system's, even for root.
        refuse = installe || dossier_refuse_les_fichiers(dir);
    }
    if (!refuse) return dir;
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty()) {
        if (!installe) return dir;
        base = QDir::homePath() + QStringLiteral("/.local/share");
    }
    const QString donnees = base + QStringLiteral("/qxtorv2c");
    // Without it the writes fail where they are and say so: beside a program
    // in a folder of its own, or in the data folder itself when installed.
    if (!QDir().mkpath(donnees) && !installe) return dir;
    return rt_chemin_de_qt(QDir::toNativeSeparators(donnees));
}

std::string rt_fichier_programme(const std::string& fileName) {
    const std::string ici = MakePathname(rt_dossier_ecriture(), fileName);
    if (rt_file_exists(ici)) return ici;
    return MakePathname(rt_dossier_laboratoire(), fileName);
}

std::string MakePathname(const std::string& directory, const std::string& fileName) {
    if (directory.empty()) return fileName;
    const char last = directory.back();
    if (last == '/' || last == '\\') return directory + fileName;
#ifdef _WIN32
    return directory + "\\" + fileName;
#else
    return directory + "/" + fileName;
#endif
}

void rt_split_path(const std::string& path, std::string* directory, std::string* fileName) {
    const size_t cut = path.find_last_of("/\\");
    if (cut == std::string::npos) {
        if (directory) directory->clear();
        if (fileName) *fileName = path;
        return;
    }
    if (directory) *directory = path.substr(0, cut);
    if (fileName) *fileName = path.substr(cut + 1);
}

int GetFileDate(const char* path, int* month, int* day, int* year) {
    QFileInfo fi(rt_chemin_vers_qt(path ? path : ""));
    if (!fi.exists()) return -1;
    const QDate d = fi.lastModified().date();
    if (month) *month = d.month();
    if (day) *day = d.day();
    if (year) *year = d.year();
    return 0;
}

int GetFileSize(const char* path, long* size) {
    QFileInfo fi(rt_chemin_vers_qt(path ? path : ""));
    if (!fi.exists()) return -1;
    if (size) *size = static_cast<long>(fi.size());
    return 0;
}

bool rt_file_exists(const std::string& path) { return QFileInfo::exists(rt_chemin_vers_qt(path)); }

int rt_delete_file(const std::string& path) { return QFile::remove(rt_chemin_vers_qt(path)) ? 0 : -1; }

std::FILE* rt_fopen(const std::string& path, const char* mode) {
#ifdef _WIN32
    const std::wstring wpath = rt_chemin_vers_qt(path).toStdWString();
    const std::wstring wmode = QString::fromLatin1(mode).toStdWString();
    return _wfopen(wpath.c_str(), wmode.c_str());
#else
    // The bytes go to the system as they are: a name that is not valid UTF-8 still opens.
    return std::fopen(path.c_str(), mode);
#endif
}

int rt_read_line(std::FILE* file, char* buffer, size_t size, size_t maxChars) {
    if (!file || !buffer || size == 0) return -1;
    size_t kept = 0;
    int c = std::fgetc(file);
    if (c == EOF) {
        buffer[0] = '\0';
        return -1;
    }
    const size_t limit = std::min(maxChars, size - 1);
    while (c != EOF && c != '\n') {
        if (kept < limit) buffer[kept++] = static_cast<char>(c);
        c = std::fgetc(file);
    }
    if (kept > 0 && buffer[kept - 1] == '\r') --kept;
    buffer[kept] = '\0';
    return static_cast<int>(kept);
}

// ---------------------------------------------------------------- printing

namespace {
PrintHook g_print_hook;
std::string g_print_title;  // of the next job, Windows-1252

int print_with_qt(const std::string& path, const std::string& text, const char* outputFile) {
    QPrinter printer(QPrinter::HighResolution);
    if (outputFile && *outputFile) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(rt_chemin_vers_qt(outputFile));
    } else {
        if (QPrinterInfo::defaultPrinter().isNull()) return RT_PAS_D_IMPRIMANTE;
        printer.setPrinterName(QPrinterInfo::defaultPrinter().printerName());
    }
    // The document's title (a PDF's, a print job's name): the one given, else the file's name.
    printer.setDocName(g_print_title.empty() ? rt_chemin_vers_qt(path) : rt_from_cp1252(g_print_title));
    QPainter painter;
    if (!painter.begin(&printer)) return -2;
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(9);
    painter.setFont(font);
    const QFontMetrics fm(painter.font(), &printer);
    const int lineHeight = fm.lineSpacing();
    const QRect page = painter.viewport();
    int y = fm.ascent();
    const QString all = rt_from_cp1252(text);
    for (qsizetype i = 0; i < all.size();) {
        qsizetype end = i;
        while (end < all.size() && all[end] != QLatin1Char('\n') && all[end] != QLatin1Char('\f')) ++end;
        QString line = all.mid(i, end - i);
        line.remove(QLatin1Char('\r'));
        if (y > page.height() - fm.descent()) {
            printer.newPage();
            y = fm.ascent();
        }
        painter.drawText(0, y, line);
        y += lineHeight;
        if (end < all.size() && all[end] == QLatin1Char('\f')) {
            printer.newPage();
            y = fm.ascent();
        }
        i = end + 1;
    }
    painter.end();
    return 0;
}
}  // namespace

namespace {
std::map<int, int> g_print_attributes;
}

int SetPrintAttributeEx(int attribute, int value) {
    if (attribute < 1300 || attribute > 1310) return -1;
    g_print_attributes[attribute] = value;
    return 0;
}

int rt_print_attribute(int attribute) {
    auto it = g_print_attributes.find(attribute);
    return it == g_print_attributes.end() ? 0 : it->second;
}

PrintHook rt_set_print_hook(PrintHook hook) {
    PrintHook old = std::move(g_print_hook);
    g_print_hook = std::move(hook);
    return old;
}

void rt_print_title(const std::string& title) { g_print_title = title; }

int PrintTextFile(const char* path, const char* outputFile) {
    std::unique_ptr<std::FILE, RtFileCloser> f(rt_fopen(path ? path : "", "rb"));
    if (!f) return -1;
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) text.append(buf, n);
    const bool vers_fichier = outputFile && *outputFile;
    if (g_print_hook && !vers_fichier) return g_print_hook(path, text);
    return print_with_qt(path, text, outputFile);
}

// ---------------------------------------------------------------- programs and web

namespace {
LaunchHook g_launch_hook;
std::map<int, std::unique_ptr<QProcess>> g_processes;
int g_next_handle = 1;
}  // namespace

LaunchHook rt_set_launch_hook(LaunchHook hook) {
    LaunchHook old = std::move(g_launch_hook);
    g_launch_hook = std::move(hook);
    return old;
}

int LaunchExecutableEx(const std::vector<std::string>& argv, int windowState, int* handle) {
    if (handle) *handle = 0;
    if (argv.empty()) return -1;
    if (g_launch_hook) {
        const int r = g_launch_hook(argv);
        if (r == 0 && handle) *handle = g_next_handle++;
        return r;
    }
    auto proc = std::make_unique<QProcess>();
    QStringList args;
    // The program and its arguments are paths (the viewer and the file it shows).
    for (size_t i = 1; i < argv.size(); ++i) args << rt_chemin_vers_qt(argv[i]);
    proc->setProgram(rt_chemin_vers_qt(argv[0]));
    proc->setArguments(args);
    proc->start();
    if (!proc->waitForStarted(5000)) return -2;
    const int h = g_next_handle++;
    g_processes[h] = std::move(proc);
    if (handle) *handle = h;
    return 0;
}

int TerminateExecutable(int handle) {
    auto it = g_processes.find(handle);
    if (it == g_processes.end()) return -1;
    it->second->terminate();
    if (!it->second->waitForFinished(2000)) it->second->kill();
    g_processes.erase(it);
    return 0;
}

int INET_LaunchDefaultWebBrowser(const char* url) {
    if (!url || !*url) return -1;
    if (g_launch_hook) return g_launch_hook({"<web browser>", url});
    return QDesktopServices::openUrl(QUrl(rt_from_cp1252(url))) ? 0 : -1;
}
