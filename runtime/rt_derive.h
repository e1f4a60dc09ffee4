// Drift plot: one point's error found run after run, in percent of its
// tolerance (0 = nominal, +-100 = the limits), drawn over the tolerance band
// and the adjustment threshold, so that a range walking towards its limit is
// seen before it leaves it. Runs stand side by side, oldest on the left, each
// coloured by the state the caller decides.
#pragma once

#include "runtime/rt_etats.h"

#include <QWidget>

#include <string>
#include <vector>

enum { RT_DERIVE_VERT = RT_ETAT_VERT, RT_DERIVE_JAUNE = RT_ETAT_JAUNE, RT_DERIVE_ROUGE = RT_ETAT_ROUGE };
// The axis runs at least from -RT_DERIVE_ECHELLE_MIN to +RT_DERIVE_ECHELLE_MIN
// percent and widens for larger errors up to RT_DERIVE_ECHELLE_MAX; beyond,
// an error is drawn at the edge as an arrow.
constexpr double RT_DERIVE_ECHELLE_MIN = 150.0;
constexpr double RT_DERIVE_ECHELLE_MAX = 500.0;

struct RtDeriveMesure {
    std::string date;         // Windows-1252, under the axis
    double ecart = 0.0;       // signed percent of the tolerance; NaN: no number (an overload)
    int etat = RT_DERIVE_VERT;  // RT_DERIVE_VERT, _JAUNE or _ROUGE (others count as red)
    std::string texte;        // Windows-1252, shown on hovering the run
};

struct RtDerive {
    std::string titre;              // Windows-1252, the top line
    std::string vide;               // shown when there is no run
    std::string legende_tolerance;  // names of the two bands in the legend
    std::string legende_seuil;
    double seuil = 0.0;             // the adjustment threshold, percent (brought into 0..100)
    std::vector<RtDeriveMesure> mesures;  // oldest first
};

// Replaces what a drift plot control shows. 0, -1 when there is no such
// control, -2 when the control is not a drift plot.
int rt_derive_definir(int panel, int control, const RtDerive& derive);
// What the control holds, as it keeps it. Same results.
int rt_derive_lire(int panel, int control, RtDerive* derive);

class QxDerive : public QWidget {
    Q_OBJECT
public:
    explicit QxDerive(QWidget* parent = nullptr);
    void definir(const RtDerive& derive);
    const RtDerive& derive() const { return derive_; }

    // Geometry, for the tests and the drawing alike (widget coordinates).
    QRectF zoneTrace() const;             // where the runs are drawn
    double echelle() const;               // half-height of the axis, percent
    double yEcart(double ecart) const;    // clamped to the axis; NaN gives the top edge
    QPointF centreMesure(int i) const;    // marker of run i
    int mesureEn(QPoint at) const;        // run whose marker is nearest in x, -1 when none
    QSize sizeHint() const override { return {480, 280}; }

protected:
    bool event(QEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    RtDerive derive_;
    double echelle_ = RT_DERIVE_ECHELLE_MIN;
};
