/*
 * Draws a scrollable list of readings, one row each, against a shared axis of coloured zones, and
 * offers C-style functions that reach the widget through its panel and control numbers. Data
 * enters through definir or definirLegende, which store it, rerun miseEnPage and ask for a
 * repaint. miseEnPage measures the texts and sets the column widths and the scroll bar;
 * zoneLignes, zoneAxe and xPosition turn these into coordinates. Painting, hit testing and the
 * axis figures all go through those same functions, so they agree on where a row or a value lies.
 * The layout must therefore be current before anything is drawn or queried.
 */
#include "rt_bandes.h"

#include "rt_ui_interne.h"
#include "rt_util.h"

#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include "runtime/rt_etats.h"

#include <algorithm>
#include <cmath>

namespace {


// Room each side of the axis for the arrow of a point beyond it.
constexpr int kMargeAxe = 8;
// Left of the labels: room for the warning mark.
constexpr int kGouttiere = 13;
// Between a label and its complement.
constexpr int kEspace = 6;

const QColor kAlerte(0xe0, 0x7b, 0x00);

// The warning mark: a small orange triangle with its point up.
void dessiner_alerte(QPainter& p, QPointF centre, double taille) {
    QPolygonF t;
    t << QPointF(centre.x(), centre.y() - taille * 0.55) << QPointF(centre.x() + taille * 0.55, centre.y() + taille * 0.45)
      << QPointF(centre.x() - taille * 0.55, centre.y() + taille * 0.45);
    p.setPen(QPen(kAlerte.darker(130), 1));
    p.setBrush(kAlerte);
    p.drawPolygon(t);
}

// The uncertainty bar: a shaded band between its ends, with their ticks.
void dessiner_barre(QPainter& p, double x1, double x2, double y, double r) {
    // r is half the height of the end ticks; the shaded band reaches 0.55 r on each side of y.
    // With r = 5 the ticks are 10 pixels high and the band 5.5.
    const QRectF bande(x1, y - r * 0.55, x2 - x1, r * 1.1);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 50, 60, 70));
    p.drawRect(bande);
    p.setPen(QPen(QColor(40, 50, 60), 1.3));
    p.drawLine(QPointF(x1, y - r), QPointF(x1, y + r));
    p.drawLine(QPointF(x2, y - r), QPointF(x2, y + r));
    p.drawLine(QPointF(x1, y), QPointF(x2, y));
}

// A figure of the axis with its sign: "\u2212100", "0", "+100".
QString signe(QString t, double v) {
    // The text must come in without a sign of its own: figuresAxe passes the figure of the
    // absolute value, so -50 gets one minus and not two.
    if (v > 0) return QStringLiteral("+") + t;
    if (v < 0) return QChar(0x2212) + t;
    return t;
}

// An unknown state counts as red. paintEvent uses the state as an index into an array of three
// counters, so no other value may reach it.
int etat_connu(int etat) { return etat == RT_BANDE_VERT || etat == RT_BANDE_JAUNE ? etat : RT_BANDE_ROUGE; }

// A NaN position has no place on the axis, so such a row is shown as a badge whatever its kind
// says.
bool marque(const RtBande& b) { return b.genre == RT_BANDE_MARQUE || std::isnan(b.position); }

QString nombre(double v) {
    // Whole numbers as such, others with one decimal: "50", "12.5".
    return std::fabs(v - std::round(v)) < 1e-9 ? QString::number(static_cast<long long>(std::llround(v)))
                                               : QString::number(v, 'f', 1);
}

}  // namespace

// The scroll bar is a child of the widget, so Qt deletes it with its parent. It is hidden
// explicitly here because the geometry functions ask isHidden to know whether it takes up width.
QxBandes::QxBandes(QWidget* parent) : QWidget(parent), barre_(new QScrollBar(Qt::Vertical, this)) {
    setMinimumSize(120, 60);
    // A size smaller than the panel's: the axis needs the width more than the labels.
    QFont f = font();
    // pointSizeF is not positive when the font was given in pixels; such a font keeps its size.
    if (f.pointSizeF() > 0) f.setPointSizeF(std::max(7.0, f.pointSizeF() - 1));
    setFont(f);
    barre_->hide();
    connect(barre_, &QScrollBar::valueChanged, this, [this] { update(); });
}

// The legend takes its height from the rows, so showing or emptying it changes the scroll range
// and needs a new layout, not just a repaint.
void QxBandes::definirLegende(const RtBandesLegende& legende) {
    legende_ = legende;
    miseEnPage();
    update();
}

void QxBandes::definir(double seuil, const std::vector<RtBande>& bandes) {
    // NaN is tested first because std::clamp would let it through, every comparison with it being
    // false. A threshold of 120 is kept as 100.
    seuil_ = std::isnan(seuil) ? 0.0 : std::clamp(seuil, 0.0, 100.0);
    bandes_ = bandes;
    for (RtBande& b : bandes_) b.etat = etat_connu(b.etat);
    // A new list starts at its top, whatever the scroll position of the one before.
    barre_->setValue(0);
    miseEnPage();
    update();
}

// The row height follows the font but never goes below 16 pixels. Header, legend and scroll step
// derive from it, so a change here moves all of them.
int QxBandes::hauteurLigne() const { return std::max(16, fontMetrics().height() + 3); }
int QxBandes::hauteurEntete() const { return hauteurLigne() + 6; }
int QxBandes::hauteurLegende() const { return legende_.vide() ? 0 : hauteurLigne() + 2; }

// The rectangle is built from two inclusive corners and leaves one pixel free at each side for the
// frame. isHidden rather than isVisible is asked because it also answers correctly before the
// window is shown.
QRect QxBandes::zoneLignes() const {
    const int droite = width() - 1 - (barre_->isHidden() ? 0 : barre_->width());
    return QRect(QPoint(1, hauteurEntete()), QPoint(droite - 1, height() - 2 - hauteurLegende()));
}

// The division drops a row that is only partly in view, whereas paintEvent still draws it.
int QxBandes::lignesVisibles() const { return std::max(0, zoneLignes().height() / hauteurLigne()); }

bool QxBandes::libellesCoupes() const { return coupes_; }

// What the label and text columns leave, less kMargeAxe on each side. The 1 is added because
// QRect::right() is the last pixel inside. The minimum of 10 keeps the width positive in a very
// narrow widget.
QRectF QxBandes::zoneAxe() const {
    const QRect l = zoneLignes();
    const double gauche = l.left() + largeurLibelle_ + kMargeAxe;
    const double droite = l.right() + 1 - largeurTexte_ - kMargeAxe;
    return QRectF(gauche, l.top(), std::max(10.0, droite - gauche), l.height());
}

// Maps -RT_BANDES_ECHELLE to the left edge, 0 to the middle and +RT_BANDES_ECHELLE to the right
// edge. Values beyond are held at the edge and NaN goes to the middle, so the result stays within
// the axis.
double QxBandes::xPosition(double position) const {
    const QRectF a = zoneAxe();
    const double p = std::isnan(position) ? 0.0 : std::clamp(position, -RT_BANDES_ECHELLE, RT_BANDES_ECHELLE);
    return a.left() + (p + RT_BANDES_ECHELLE) / (2 * RT_BANDES_ECHELLE) * a.width();
}

// The scroll value is in pixels and is subtracted directly: with rows of 16 and a header of 22,
// row 2 is centred at 22 + 2.5 * 16 = 62, or at 52 once scrolled by 10. An index outside the list
// gives a point on the nominal line instead of reading past the vector.
QPointF QxBandes::centreMarqueur(int i) const {
    const double y = hauteurEntete() + (i + 0.5) * hauteurLigne() - barre_->value();
    if (i < 0 || i >= static_cast<int>(bandes_.size())) return {xPosition(0), y};
    const RtBande& b = bandes_[static_cast<size_t>(i)];
    return {xPosition(marque(b) ? 0.0 : b.position), y};
}

// Must run after any change of rows, legend or size. The height available to the rows doesn't
// depend on the scroll bar, so whether it is needed can be settled first and its width taken off
// afterwards.
void QxBandes::miseEnPage() {
    const QFontMetrics fm = fontMetrics();
    // The text column starts from the width of this sample, so short texts alone don't make it
    // narrower.
    int libelle = 0, complement = 0, texte = fm.horizontalAdvance(QStringLiteral("-100.00"));
    for (const RtBande& b : bandes_) {
        libelle = std::max(libelle, fm.horizontalAdvance(rt_from_cp1252(b.libelle)));
        complement = std::max(complement, fm.horizontalAdvance(rt_from_cp1252(b.complement)));
        texte = std::max(texte, fm.horizontalAdvance(rt_from_cp1252(b.texte)));
    }
    const int contenu = static_cast<int>(bandes_.size()) * hauteurLigne();
    const int visible = std::max(0, height() - hauteurEntete() - 2 - hauteurLegende());
    const bool defiler = contenu > visible;
    const int lb = barre_->sizeHint().width();
    barre_->setGeometry(width() - 1 - lb, hauteurEntete(), lb,
                        std::max(0, height() - hauteurEntete() - 1 - hauteurLegende()));
    // The range counts pixels, not rows, which lets the list stop partway through a row.
    barre_->setRange(0, std::max(0, contenu - visible));
    barre_->setPageStep(std::max(1, visible));
    barre_->setSingleStep(hauteurLigne());
    barre_->setVisible(defiler);
    // The axis keeps at least two fifths of the width. The complements (the
    // values, which tell the points of one row apart) are never cut; a label
    // too long for what is left is.
    const int utile = width() - 2 - (defiler ? lb : 0);
    largeurComplement_ = complement;
    const int voulu = kGouttiere + libelle + (complement > 0 ? kEspace + complement : 0) + 6;
    // The inner max keeps the upper bound of the clamp from falling below the lower one, which
    // std::clamp doesn't allow. For example, a label of 150 and a complement of 40 want 13 + 150 +
    // 6 + 40 + 6 = 215; with 398 usable pixels the limit is 183, so the column gets 183 and
    // coupes_ becomes true.
    largeurLibelle_ = std::clamp(voulu, 40, std::max(40, utile * 46 / 100));
    largeurTexte_ = std::clamp(texte + 6, 30, std::max(30, utile * 18 / 100));
    coupes_ = voulu > largeurLibelle_;
}

// No update() is needed: Qt repaints a widget after its resize.
void QxBandes::resizeEvent(QResizeEvent*) { miseEnPage(); }

// The axis figures a size smaller again, so that the band's fit between 0 and 100.
QFont QxBandes::petitePolice() const {
    QFont petite = font();
    if (petite.pointSizeF() > 0) petite.setPointSizeF(std::max(6.5, petite.pointSizeF() - 1));
    return petite;
}

// Each figure comes with its rectangle, centred on its value and 4 pixels wider than its text, so
// that neighbours that don't intersect still have a gap between them.
std::vector<std::pair<QRectF, QString>> QxBandes::figuresAxe() const {
    const QFontMetrics fp(petitePolice());
    const double haut = 1, h = hauteurEntete() - 1;
    auto graduation = [&](double valeur) {
        const QString t = signe(nombre(std::fabs(valeur)), valeur);
        const double w = fp.horizontalAdvance(t) + 4;
        return std::make_pair(QRectF(xPosition(valeur) - w / 2, haut, w, h), t);
    };
    std::vector<std::pair<QRectF, QString>> figures = {graduation(-100), graduation(0), graduation(100)};
    if (seuil_ > 0 && seuil_ < 100) {
        // Both edges of the band or neither: a threshold too close to 0 or
        // 100 leaves its figures to them (its lines stay).
        const auto moins = graduation(-seuil_), plus = graduation(seuil_);
        // Testing against the fixed figures is enough: if both edges are clear of the 0 that
        // stands between them, they can't touch each other.
        const bool place = std::none_of(figures.begin(), figures.end(), [&](const auto& f) {
            return f.first.intersects(moins.first) || f.first.intersects(plus.first);
        });
        if (place) {
            figures.push_back(moins);
            figures.push_back(plus);
        }
    }
    return figures;
}

// The order is that of figuresAxe, not left to right: a threshold of 50 with room for it gives
// -100, 0, +100, -50, +50.
QStringList QxBandes::textesAxe() const {
    QStringList t;
    for (const auto& f : figuresAxe()) t << f.second;
    return t;
}

// Returns -1 over the header, the legend, the scroll bar or the blank space below the last row.
// With rows of 16 scrolled by 10, a point 30 pixels below the top is in row (30 + 10) / 16 = 2.
// The contains test also keeps the dividend from being negative, which would otherwise round to
// row 0.
int QxBandes::ligneEn(QPoint at) const {
    const QRect l = zoneLignes();
    if (!l.contains(at)) return -1;
    const int i = (at.y() - l.top() + barre_->value()) / hauteurLigne();
    return i < static_cast<int>(bandes_.size()) ? i : -1;
}

bool QxBandes::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        // A label cut to fit the column is read whole here.
        auto* he = static_cast<QHelpEvent*>(e);
        const int i = ligneEn(he->pos());
        if (i < 0) {
            // Moving onto an area without a row must take away the tip of the row before.
            QToolTip::hideText();
        } else {
            const RtBande& b = bandes_[static_cast<size_t>(i)];
            QString t = rt_from_cp1252(b.libelle);
            if (!b.complement.empty()) t += QStringLiteral("  ") + rt_from_cp1252(b.complement);
            t += QStringLiteral("   ") + rt_from_cp1252(b.texte);
            if (!b.detail.empty()) t += QLatin1Char('\n') + rt_from_cp1252(b.detail);
            QToolTip::showText(he->globalPos(), t, this);
        }
        return true;
    }
    return QWidget::event(e);
}

void QxBandes::wheelEvent(QWheelEvent* e) {
    if (barre_->isHidden()) return QWidget::wheelEvent(e);
    // A usual wheel notch is 120 units and moves three rows. Multiplying before dividing keeps the
    // small steps of fine wheels: 40 units with rows of 16 give 16 pixels, where 40 / 120 would
    // give 0. The scroll bar holds the result within its range.
    barre_->setValue(barre_->value() - e->angleDelta().y() * hauteurLigne() * 3 / 120);
    e->accept();
}

void QxBandes::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const QFontMetrics fm = fontMetrics();
    const QRect lignes = zoneLignes();
    const QRectF axe = zoneAxe();
    const int hl = hauteurLigne();
    const double x0 = xPosition(0), xs = xPosition(seuil_), xms = xPosition(-seuil_);
    const double x100 = xPosition(100), xm100 = xPosition(-100);

    // The zones of the axis, down the whole height of the rows.
    p.save();
    // Rows scrolled partly out of view would otherwise spill over the header, the legend and the
    // frame.
    p.setClipRect(lignes);
    const double haut = lignes.top(), bas = lignes.bottom() + 1;
    auto zone = [&](double a, double b, int etat) {
        // Zones that collapse are skipped: a threshold of 0 leaves no green, one of 100 no yellow.
        if (b > a) p.fillRect(QRectF(a, haut, b - a, bas - haut), rt_couleurs_etat(etat).fond);
    };
    zone(axe.left() - kMargeAxe, xm100, RT_BANDE_ROUGE);
    zone(xm100, xms, RT_BANDE_JAUNE);
    zone(xms, xs, RT_BANDE_VERT);
    zone(xs, x100, RT_BANDE_JAUNE);
    zone(x100, axe.right() + kMargeAxe, RT_BANDE_ROUGE);

    const int n = static_cast<int>(bandes_.size());
    const int premiere = std::max(0, barre_->value() / hl);
    // Includes rows cut by the edges: scrolled by 10 over a height of 100 with rows of 16, rows 0
    // to 110 / 16 = 6 are drawn. An empty list gives -1 and the loops don't run.
    const int derniere = std::min(n - 1, (barre_->value() + lignes.height()) / hl);
    for (int i = premiere; i <= derniere; ++i) {
        const int y = lignes.top() + i * hl - barre_->value();
        // The stripe follows the row's index, so it moves with the row when scrolling, and it is
        // nearly transparent so that the zone colours show through.
        if (i % 2) p.fillRect(QRect(lignes.left(), y, lignes.width(), hl), QColor(0, 0, 0, 14));
    }
    p.setPen(QPen(QColor(70, 70, 70), 1));
    p.drawLine(QPointF(x100, haut), QPointF(x100, bas));
    p.drawLine(QPointF(xm100, haut), QPointF(xm100, bas));
    p.setPen(QPen(QColor(150, 150, 150), 1));
    p.drawLine(QPointF(x0, haut), QPointF(x0, bas));
    if (seuil_ > 0 && seuil_ < 100) {
        p.setPen(QPen(rt_couleurs_etat(RT_BANDE_VERT).texte, 1, Qt::DashLine));
        p.drawLine(QPointF(xs, haut), QPointF(xs, bas));
        p.drawLine(QPointF(xms, haut), QPointF(xms, bas));
    }

    p.setRenderHint(QPainter::Antialiasing);
    for (int i = premiere; i <= derniere; ++i) {
        const RtBande& b = bandes_[static_cast<size_t>(i)];
        const RtCouleursEtat& c = rt_couleurs_etat(b.etat);
        const int y = lignes.top() + i * hl - barre_->value();
        // The complement right-aligned at the end of the column, so that the
        // values make a column of their own; the label in what is left.
        const int fin = lignes.left() + largeurLibelle_ - 6;
        const int debut = lignes.left() + kGouttiere;
        // The complement takes its width first and the label gets the rest. With a column of 183,
        // debut is 14 and fin 178; a complement of 40 starts at 138 and the label has 178 - 14 -
        // 46 = 118 pixels.
        const int wc = b.complement.empty() ? 0 : std::min(largeurComplement_, std::max(0, fin - debut));
        p.setPen(palette().color(QPalette::WindowText));
        if (wc > 0)
            p.drawText(QRect(fin - wc, y, wc, hl), Qt::AlignRight | Qt::AlignVCenter, rt_from_cp1252(b.complement));
        const QRect rl(debut, y, std::max(0, fin - debut - (wc > 0 ? wc + kEspace : 0)), hl);
        p.drawText(rl, Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(rt_from_cp1252(b.libelle), Qt::ElideRight, rl.width()));
        if (b.marque_alerte) dessiner_alerte(p, QPointF(lignes.left() + kGouttiere / 2.0, y + hl / 2.0), hl * 0.62);
        const QRect rt(lignes.right() + 1 - largeurTexte_, y, largeurTexte_ - 4, hl);
        p.setPen(c.texte);
        p.drawText(rt, Qt::AlignRight | Qt::AlignVCenter,
                   fm.elidedText(rt_from_cp1252(b.texte), Qt::ElideLeft, rt.width()));

        const QPointF m = centreMarqueur(i);
        const double r = std::min(4.5, hl / 2.0 - 2);
        if (marque(b)) {
            // A check that passed or failed: a badge on the nominal line.
            p.setPen(Qt::NoPen);
            p.setBrush(c.pleine);
            p.drawRoundedRect(QRectF(m.x() - r - 1, m.y() - r - 1, 2 * r + 2, 2 * r + 2), 2, 2);
            p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            // Green gets a tick; yellow and red both get a cross and differ only by the colour of
            // the badge.
            if (b.etat == RT_BANDE_VERT) {
                QPainterPath coche;
                coche.moveTo(m.x() - r * 0.6, m.y());
                coche.lineTo(m.x() - r * 0.15, m.y() + r * 0.5);
                coche.lineTo(m.x() + r * 0.65, m.y() - r * 0.55);
                p.drawPath(coche);
            } else {
                p.drawLine(QPointF(m.x() - r * 0.5, m.y() - r * 0.5), QPointF(m.x() + r * 0.5, m.y() + r * 0.5));
                p.drawLine(QPointF(m.x() - r * 0.5, m.y() + r * 0.5), QPointF(m.x() + r * 0.5, m.y() - r * 0.5));
            }
            // A badge has no measured position, which may even be NaN, so the bar, stem and marker
            // below don't apply to it.
            continue;
        }
        // The uncertainty around the reading, behind its marker.
        if (b.incertitude > 0 && std::fabs(b.position) <= RT_BANDES_ECHELLE) {
            // xPosition holds both ends within the axis, so a wide uncertainty stops at the edge
            // instead of running into the columns.
            const double x1 = xPosition(b.position - b.incertitude), x2 = xPosition(b.position + b.incertitude);
            dessiner_barre(p, x1, x2, m.y(), r + 1);
        }
        // The deviation as a stem from the nominal line, so that its size
        // reads at a glance even in green.
        p.setPen(QPen(c.pleine, 2));
        // Drawn before the marker, which then covers the end of the stem.
        p.drawLine(QPointF(x0, m.y()), m);
        p.setPen(QPen(c.texte.darker(130), 1));
        p.setBrush(c.pleine);
        if (std::fabs(b.position) > RT_BANDES_ECHELLE) {
            // Off the axis: an arrow at the edge, pointing the way it went.
            const double s = b.position > 0 ? 1.0 : -1.0;
            QPolygonF fleche;
            // xPosition has put m on the edge of the axis. With r = 4.5 the tip goes 7.5 pixels
            // further, which just fits in the 8 of kMargeAxe.
            fleche << QPointF(m.x() + s * (r + 3), m.y()) << QPointF(m.x() - s * r, m.y() - r - 1)
                   << QPointF(m.x() - s * r, m.y() + r + 1);
            p.drawPolygon(fleche);
        } else {
            p.drawEllipse(m, r, r);
        }
    }
    // Lifts the clip, without which the header and legend could not be drawn, and also the
    // antialiasing set since the save.
    p.restore();

    // Header: the count of each state over the labels, the axis over the
    // zones, the unit over the texts.
    const QRect entete(1, 1, width() - 2, hauteurEntete() - 1);
    p.fillRect(entete, palette().color(QPalette::Window));
    p.setPen(QColor(120, 120, 120));
    p.drawLine(entete.bottomLeft(), entete.bottomRight());
    int compte[3] = {0, 0, 0};
    // Counts the whole list, including rows scrolled out of view. definir has already reduced each
    // state to a known one, as the index requires.
    for (const RtBande& b : bandes_) ++compte[b.etat];
    int x = entete.left() + 4;
    for (int etat : {RT_BANDE_ROUGE, RT_BANDE_JAUNE, RT_BANDE_VERT}) {
        const QString t = QString::number(compte[etat]);
        const int w = fm.horizontalAdvance(t) + 10;
        // Badges that don't fit over the label column are dropped; red comes first so that it is
        // the last to go.
        if (x + w > entete.left() + largeurLibelle_) break;
        const QRect r(x, entete.top() + 3, w, entete.height() - 6);
        p.fillRect(r, rt_couleurs_etat(etat).pleine);
        p.setPen(etat == RT_BANDE_JAUNE ? QColor(40, 40, 40) : QColor(Qt::white));
        p.drawText(r, Qt::AlignCenter, t);
        x += w + 4;
    }
    p.setPen(palette().color(QPalette::WindowText));
    // The axis figures a size smaller again, so that the band's fit between 0 and 100.
    const QFont petite = petitePolice();
    p.setFont(petite);
    const QFontMetrics fp(petite);
    const std::vector<std::pair<QRectF, QString>> figures = figuresAxe();
    for (const auto& [r, t] : figures) p.drawText(r, Qt::AlignCenter, t);
    p.setFont(font());
    const QRect unite(lignes.right() + 1 - largeurTexte_, entete.top(), largeurTexte_ - 4, entete.height());
    p.drawText(unite, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("%"));

    // Legend: what the bar and the mark mean.
    if (const int hg = hauteurLegende(); hg > 0) {
        const QRect bas(1, height() - 1 - hg, width() - 2, hg);
        p.fillRect(bas, palette().color(QPalette::Window));
        p.setPen(QColor(120, 120, 120));
        p.drawLine(bas.topLeft(), bas.topRight());
        p.setFont(petite);
        p.setRenderHint(QPainter::Antialiasing);
        const double yc = bas.center().y() + 0.5;
        double x = bas.left() + 6;
        const double droite = bas.right() - 4;
        // x is a cursor shared by the legend entries: each text is cut to the room left, then
        // moves x past what was drawn plus a gap of 14. An entry with no room left is skipped.
        auto texte = [&](const std::string& t) {
            if (t.empty() || x >= droite) return;
            const QString q = fp.elidedText(rt_from_cp1252(t), Qt::ElideRight, static_cast<int>(droite - x));
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(QRectF(x, bas.top(), droite - x, bas.height()), Qt::AlignLeft | Qt::AlignVCenter, q);
            x += fp.horizontalAdvance(q) + 14;
        };
        if (!legende_.barre.empty()) {
            // The samples use the same drawing functions as the rows, so a change of look there
            // shows up in the legend too.
            dessiner_barre(p, x, x + 18, yc, hl / 2.0 - 3);
            x += 24;
            texte(legende_.barre);
        }
        if (!legende_.alerte.empty() && x + 12 < droite) {
            dessiner_alerte(p, QPointF(x + 5, yc), hl * 0.62);
            x += 13;
            texte(legende_.alerte);
        }
        texte(legende_.fin);
        p.setFont(font());
    }

    // The frame comes last so that no fill covers it, without antialiasing so that its lines stay
    // sharp. The rectangle is one pixel smaller because drawRect puts its right and bottom lines
    // just outside the given size.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(120, 120, 120));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ---------------------------------------------------------------- data API

using namespace rt_interne;

namespace {
// Returns 0 with *b set, -1 when there is no such control, and -2 when its widget is null or of
// another class. The functions below pass these codes on unchanged.
int bandes_de(int panel, int control, QxBandes** b) {
    Control* c = control_of(panel, control);
    if (!c) return -1;
    *b = qobject_cast<QxBandes*>(c->w.data());
    return *b ? 0 : -2;
}
}  // namespace

int rt_bandes_definir(int panel, int control, double seuil, const std::vector<RtBande>& bandes) {
    QxBandes* b = nullptr;
    if (const int r = bandes_de(panel, control, &b); r != 0) return r;
    b->definir(seuil, bandes);
    return 0;
}

int rt_bandes_legende(int panel, int control, const RtBandesLegende& legende) {
    QxBandes* b = nullptr;
    if (const int r = bandes_de(panel, control, &b); r != 0) return r;
    b->definirLegende(legende);
    return 0;
}

// Either output pointer may be null if that value isn't wanted; on a nonzero return neither is
// written.
int rt_bandes_lire(int panel, int control, double* seuil, std::vector<RtBande>* bandes) {
    QxBandes* b = nullptr;
    if (const int r = bandes_de(panel, control, &b); r != 0) return r;
    if (seuil) *seuil = b->seuil();
    if (bandes) *bandes = b->bandes();
    return 0;
}
