#include "rt_derive.h"

#include "rt_ui_interne.h"
#include "rt_util.h"

#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include "runtime/rt_etats.h"

#include <algorithm>
#include <cmath>

namespace {


int etat_connu(int etat) { return etat == RT_DERIVE_VERT || etat == RT_DERIVE_JAUNE ? etat : RT_DERIVE_ROUGE; }

QString signe(double v) {
    const QString t = QString::number(std::fabs(v), 'f', std::fabs(v) < 10 ? 1 : 0);
    return (v > 0 ? QStringLiteral("+") : v < 0 ? QStringLiteral("-") : QString()) + t;
}

QFont plus_petite(const QFont& f, double moins) {
    QFont p = f;
    if (p.pointSizeF() > 0) p.setPointSizeF(std::max(6.5, p.pointSizeF() - moins));
    return p;
}

constexpr double kRayon = 4.5;

}  // namespace

QxDerive::QxDerive(QWidget* parent) : QWidget(parent) {
    setMinimumSize(200, 120);
    setMouseTracking(true);
}

void QxDerive::definir(const RtDerive& d) {
    derive_ = d;
    derive_.seuil = std::isnan(d.seuil) ? 0.0 : std::clamp(d.seuil, 0.0, 100.0);
    double plus_grand = 0.0;
    for (RtDeriveMesure& m : derive_.mesures) {
        m.etat = etat_connu(m.etat);
        if (std::isfinite(m.ecart)) plus_grand = std::max(plus_grand, std::fabs(m.ecart));
    }
    // Room above the largest error, in steps of 50 %, within the bounds.
    echelle_ = std::clamp(std::ceil(plus_grand * 1.1 / 50.0) * 50.0, RT_DERIVE_ECHELLE_MIN, RT_DERIVE_ECHELLE_MAX);
    update();
}

double QxDerive::echelle() const { return echelle_; }

QRectF QxDerive::zoneTrace() const {
    const QFontMetrics fm(font());
    const QFontMetrics fp(plus_petite(font(), 1));
    const double haut = 6 + fm.height() + 4 + fp.height() + 6;
    const double gauche = 8 + fp.horizontalAdvance(QStringLiteral("-500")) + 6;
    const double bas = height() - (fp.height() + 10);
    const double droite = width() - 14;
    return QRectF(gauche, haut, std::max(10.0, droite - gauche), std::max(10.0, bas - haut));
}

double QxDerive::yEcart(double ecart) const {
    const QRectF z = zoneTrace();
    if (std::isnan(ecart)) return z.top();
    const double e = std::clamp(ecart, -echelle_, echelle_);
    return z.center().y() - e / echelle_ * (z.height() / 2.0);
}

QPointF QxDerive::centreMesure(int i) const {
    const QRectF z = zoneTrace();
    const int n = static_cast<int>(derive_.mesures.size());
    if (i < 0 || i >= n) return {};
    const double pas = z.width() / n;
    return {z.left() + pas * (i + 0.5), yEcart(derive_.mesures[static_cast<size_t>(i)].ecart)};
}

int QxDerive::mesureEn(QPoint at) const {
    const QRectF z = zoneTrace();
    const int n = static_cast<int>(derive_.mesures.size());
    if (n == 0 || at.x() < z.left() || at.x() > z.right() || at.y() < z.top() - 8 || at.y() > z.bottom() + 8)
        return -1;
    return std::clamp(static_cast<int>((at.x() - z.left()) / (z.width() / n)), 0, n - 1);
}

bool QxDerive::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* he = static_cast<QHelpEvent*>(e);
        const int i = mesureEn(he->pos());
        if (i < 0) {
            QToolTip::hideText();
        } else {
            const RtDeriveMesure& m = derive_.mesures[static_cast<size_t>(i)];
            QString t = rt_from_cp1252(m.date);
            if (std::isfinite(m.ecart)) t += QStringLiteral("   %1 %").arg(signe(m.ecart));
            if (!m.texte.empty()) t += QStringLiteral("   ") + rt_from_cp1252(m.texte);
            QToolTip::showText(he->globalPos(), t, this);
        }
        return true;
    }
    return QWidget::event(e);
}

void QxDerive::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const QFontMetrics fm(font());
    const QFont petite = plus_petite(font(), 1);
    const QFontMetrics fp(petite);
    const QRectF z = zoneTrace();
    const double seuil = derive_.seuil;
    const double y100 = yEcart(100), ym100 = yEcart(-100), ys = yEcart(seuil), yms = yEcart(-seuil);
    const double y0 = yEcart(0);

    // Title, then the legend of the two bands.
    QFont gras = font();
    gras.setBold(true);
    p.setFont(gras);
    p.setPen(palette().color(QPalette::WindowText));
    const QRectF ligne_titre(8, 6, width() - 16, fm.height());
    p.drawText(ligne_titre, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(gras).elidedText(rt_from_cp1252(derive_.titre), Qt::ElideRight,
                                             static_cast<int>(ligne_titre.width())));
    p.setFont(petite);
    {
        const double y = ligne_titre.bottom() + 4 + fp.height() / 2.0;
        double x = z.left();
        auto legende = [&](const QPen& trait, const QColor& fond, const QString& texte) {
            p.fillRect(QRectF(x, y - 5, 22, 10), fond);
            p.setPen(trait);
            p.drawLine(QPointF(x, y - 5), QPointF(x + 22, y - 5));
            p.drawLine(QPointF(x, y + 5), QPointF(x + 22, y + 5));
            p.setPen(palette().color(QPalette::WindowText));
            const double w = fp.horizontalAdvance(texte);
            p.drawText(QRectF(x + 28, y - fp.height() / 2.0, w + 2, fp.height()), Qt::AlignLeft | Qt::AlignVCenter,
                       texte);
            x += 28 + w + 18;
        };
        if (!derive_.legende_tolerance.empty())
            legende(QPen(QColor(70, 70, 70), 1), rt_couleurs_etat(RT_DERIVE_JAUNE).fond,
                    rt_from_cp1252(derive_.legende_tolerance) + QStringLiteral(" \u00b1100 %"));
        if (!derive_.legende_seuil.empty() && seuil > 0 && seuil < 100)
            legende(QPen(rt_couleurs_etat(RT_DERIVE_VERT).texte, 1, Qt::DashLine), rt_couleurs_etat(RT_DERIVE_VERT).fond,
                    rt_from_cp1252(derive_.legende_seuil) + QStringLiteral(" \u00b1") + QString::number(seuil, 'g', 3) +
                        QStringLiteral(" %"));
    }

    // The zones of the axis across the whole width.
    auto zone = [&](double haut, double bas, int etat) {
        if (bas > haut) p.fillRect(QRectF(z.left(), haut, z.width(), bas - haut), rt_couleurs_etat(etat).fond);
    };
    zone(z.top(), y100, RT_DERIVE_ROUGE);
    zone(y100, ys, RT_DERIVE_JAUNE);
    zone(ys, yms, RT_DERIVE_VERT);
    zone(yms, ym100, RT_DERIVE_JAUNE);
    zone(ym100, z.bottom(), RT_DERIVE_ROUGE);
    p.setPen(QPen(QColor(70, 70, 70), 1));
    p.drawLine(QPointF(z.left(), y100), QPointF(z.right(), y100));
    p.drawLine(QPointF(z.left(), ym100), QPointF(z.right(), ym100));
    p.setPen(QPen(QColor(150, 150, 150), 1));
    p.drawLine(QPointF(z.left(), y0), QPointF(z.right(), y0));
    if (seuil > 0 && seuil < 100) {
        p.setPen(QPen(rt_couleurs_etat(RT_DERIVE_VERT).texte, 1, Qt::DashLine));
        p.drawLine(QPointF(z.left(), ys), QPointF(z.right(), ys));
        p.drawLine(QPointF(z.left(), yms), QPointF(z.right(), yms));
    }

    // Figures of the axis, left of it: the edges, the limits, the threshold
    // where they do not crowd one another.
    p.setPen(palette().color(QPalette::WindowText));
    std::vector<QRectF> pris;
    auto figure = [&](double v) {
        const QString t = v == 0 ? QStringLiteral("0") : signe(v);
        const QRectF r(2, yEcart(v) - fp.height() / 2.0, z.left() - 6, fp.height());
        for (const QRectF& o : pris)
            if (o.intersects(r)) return;
        pris.push_back(r);
        p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, t);
    };
    for (double v : {0.0, 100.0, -100.0, echelle_, -echelle_}) figure(v);
    if (seuil > 0 && seuil < 100) {
        figure(seuil);
        figure(-seuil);
    }
    p.drawText(QRectF(2, z.top() - fp.height() - 2, z.left() - 6, fp.height()), Qt::AlignRight | Qt::AlignBottom,
               QStringLiteral("%"));

    const int n = static_cast<int>(derive_.mesures.size());
    if (n == 0) {
        p.setFont(font());
        p.setPen(QColor(90, 90, 90));
        p.drawText(z, Qt::AlignCenter | Qt::TextWordWrap, rt_from_cp1252(derive_.vide));
    }

    // Dates under the axis: as many as fit, the last one always.
    const double pas = n > 0 ? z.width() / n : z.width();
    double largeur_date = 0;
    for (const RtDeriveMesure& m : derive_.mesures)
        largeur_date = std::max(largeur_date, static_cast<double>(fp.horizontalAdvance(rt_from_cp1252(m.date))));
    const int saut = std::max(1, static_cast<int>(std::ceil((largeur_date + 8) / std::max(1.0, pas))));
    p.setPen(palette().color(QPalette::WindowText));
    for (int i = 0; i < n; ++i) {
        if ((n - 1 - i) % saut != 0) continue;
        const QPointF c = centreMesure(i);
        const QRectF r(c.x() - largeur_date / 2 - 4, z.bottom() + 4, largeur_date + 8, fp.height());
        p.drawText(r, Qt::AlignCenter, rt_from_cp1252(derive_.mesures[static_cast<size_t>(i)].date));
        p.setPen(QColor(180, 180, 180));
        p.drawLine(QPointF(c.x(), z.bottom()), QPointF(c.x(), z.bottom() + 3));
        p.setPen(palette().color(QPalette::WindowText));
    }

    // The runs joined in order (an overload breaks the line), then the markers.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    for (int i = 1; i < n; ++i) {
        const RtDeriveMesure& a = derive_.mesures[static_cast<size_t>(i - 1)];
        const RtDeriveMesure& b = derive_.mesures[static_cast<size_t>(i)];
        if (std::isfinite(a.ecart) && std::isfinite(b.ecart)) p.drawLine(centreMesure(i - 1), centreMesure(i));
    }
    for (int i = 0; i < n; ++i) {
        const RtDeriveMesure& m = derive_.mesures[static_cast<size_t>(i)];
        const RtCouleursEtat& c = rt_couleurs_etat(m.etat);
        QPointF o = centreMesure(i);
        const bool derniere = i == n - 1;
        const double r = derniere ? kRayon + 1.5 : kRayon;
        p.setPen(QPen(c.texte.darker(130), 1));
        p.setBrush(c.pleine);
        if (!std::isfinite(m.ecart) || std::fabs(m.ecart) > echelle_) {
            // Off the axis (or no number at all): an arrow at the edge, pointing the way it went.
            const double s = (std::isnan(m.ecart) || m.ecart > 0) ? -1.0 : 1.0;
            o.ry() -= s * (r + 3);  // the whole arrow inside the axis
            QPolygonF fleche;
            fleche << QPointF(o.x(), o.y() + s * (r + 3)) << QPointF(o.x() - r - 1, o.y() - s * r)
                   << QPointF(o.x() + r + 1, o.y() - s * r);
            p.drawPolygon(fleche);
        } else {
            p.drawEllipse(o, r, r);
        }
        if (derniere && std::isfinite(m.ecart)) {
            // The last figure read out beside it.
            p.setFont(gras);
            const QString t = signe(m.ecart) + QStringLiteral(" %");
            const double w = QFontMetrics(gras).horizontalAdvance(t) + 4;
            double x = o.x() + r + 4;
            if (x + w > width() - 2) x = o.x() - r - 4 - w;
            double y = o.y() - fm.height() - 2;
            if (y < z.top()) y = o.y() + r + 2;
            p.setPen(c.texte);
            p.drawText(QRectF(x, y, w, fm.height()), Qt::AlignCenter, t);
            p.setFont(petite);
        }
    }

    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(120, 120, 120));
    p.setBrush(Qt::NoBrush);
    p.drawRect(z);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ---------------------------------------------------------------- data API

using namespace rt_interne;

namespace {
int derive_de(int panel, int control, QxDerive** d) {
    Control* c = control_of(panel, control);
    if (!c) return -1;
    *d = qobject_cast<QxDerive*>(c->w.data());
    return *d ? 0 : -2;
}
}  // namespace

int rt_derive_definir(int panel, int control, const RtDerive& derive) {
    QxDerive* d = nullptr;
    if (const int r = derive_de(panel, control, &d); r != 0) return r;
    d->definir(derive);
    return 0;
}

int rt_derive_lire(int panel, int control, RtDerive* derive) {
    QxDerive* d = nullptr;
    if (const int r = derive_de(panel, control, &d); r != 0) return r;
    if (derive) *derive = d->derive();
    return 0;
}
