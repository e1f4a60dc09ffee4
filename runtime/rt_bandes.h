// Band plot: one row per item, each placed on a common axis in percent of
// its own tolerance (0 = nominal, +-100 = the limits), with an inner band
// marked, coloured by a state the caller decides. Items that have no
// position (a pass/fail check) show a mark instead. The rows scroll inside
// the control, under a fixed header with the axis and the count of each
// state.
#pragma once

#include "runtime/rt_etats.h"

#include <QStringList>
#include <QWidget>

#include <limits>
#include <string>
#include <vector>

class QScrollBar;

enum { RT_BANDE_VERT = RT_ETAT_VERT, RT_BANDE_JAUNE = RT_ETAT_JAUNE, RT_BANDE_ROUGE = RT_ETAT_ROUGE };
enum { RT_BANDE_POSITION = 0, RT_BANDE_MARQUE = 1 };
// The axis runs from -RT_BANDES_ECHELLE to +RT_BANDES_ECHELLE percent; a
// position beyond (infinities included) is drawn at the edge as an arrow.
constexpr double RT_BANDES_ECHELLE = 150.0;

struct RtBande {
    std::string libelle;         // Windows-1252, left column; cut to fit when the column is short
    std::string complement;      // Windows-1252, after the label, never cut (the value, the frequency)
    std::string texte;           // Windows-1252, right column
    int genre = RT_BANDE_POSITION;
    double position = 0.0;       // signed percent of the tolerance; NaN: no position, a mark is drawn
    int etat = RT_BANDE_VERT;    // RT_BANDE_VERT, _JAUNE or _ROUGE (others count as red)
    // Half-length of an uncertainty bar around the position, in percent of
    // the tolerance; NaN (or not above 0): no bar.
    double incertitude = std::numeric_limits<double>::quiet_NaN();
    bool marque_alerte = false;  // a warning mark before the label (a TUR below the minimum)
    std::string detail;          // Windows-1252, more for the row's tooltip
};

// Replaces the rows of a band plot control, in the order given, with the
// inner band at +-seuil percent (brought into 0..100, 0 when not a number);
// the view goes back to the first row. 0, -1 when there is no such
// control, -2 when the control is not a band plot.
int rt_bandes_definir(int panel, int control, double seuil, const std::vector<RtBande>& bandes);
// What the control holds, as it keeps it. Same results.
int rt_bandes_lire(int panel, int control, double* seuil, std::vector<RtBande>* bandes);
// A line under the rows saying what the marks mean (Windows-1252): the
// uncertainty bar's meaning beside a bar, the warning mark's beside a mark,
// then a text of its own; all three "" for no line. Same results.
struct RtBandesLegende {
    std::string barre, alerte, fin;
    bool vide() const { return barre.empty() && alerte.empty() && fin.empty(); }
};
int rt_bandes_legende(int panel, int control, const RtBandesLegende& legende);

class QxBandes : public QWidget {
    Q_OBJECT
public:
    explicit QxBandes(QWidget* parent = nullptr);
    void definir(double seuil, const std::vector<RtBande>& bandes);
    void definirLegende(const RtBandesLegende& legende);
    const RtBandesLegende& legende() const { return legende_; }
    double seuil() const { return seuil_; }
    const std::vector<RtBande>& bandes() const { return bandes_; }

    // Geometry, for the tests and the drawing alike (widget coordinates).
    int hauteurEntete() const;
    int hauteurLigne() const;
    int hauteurLegende() const;  // 0 without a legend
    // How many rows show at once without scrolling.
    int lignesVisibles() const;
    // The label column: the whole of each row's label and complement shows
    // when this is false.
    bool libellesCoupes() const;
    QRectF zoneAxe() const;                // the axis columns, header excluded
    double xPosition(double position) const;  // clamped to the axis; NaN gives the centre
    // Centre of the marker of row i as currently scrolled; its y may lie
    // outside the visible rows.
    QPointF centreMarqueur(int i) const;
    QScrollBar* barre() const { return barre_; }
    // The figures the axis shows, in the order drawn: the limits and the
    // nominal, then the band's edges when they fit ("\u2212100", "0", "+100", ...).
    QStringList textesAxe() const;
    int ligneEn(QPoint at) const;  // row under a point, -1 when none
    QSize sizeHint() const override { return {360, 240}; }

protected:
    bool event(QEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void wheelEvent(QWheelEvent*) override;

private:
    void miseEnPage();
    QFont petitePolice() const;
    std::vector<std::pair<QRectF, QString>> figuresAxe() const;
    QRect zoneLignes() const;  // where rows are drawn (header and scroll bar excluded)
    double seuil_ = 0.0;
    std::vector<RtBande> bandes_;
    RtBandesLegende legende_;
    int largeurComplement_ = 0;
    bool coupes_ = false;
    QScrollBar* barre_ = nullptr;
    int largeurLibelle_ = 0;
    int largeurTexte_ = 0;
};
