// Band plot: one row per item, each placed on a common axis in percent of
// its own tolerance (0 = nominal, +-100 = the limits), with an inner band
// marked, coloured by a state the caller decides. Items that have no
// position (a pass/fail check) show a mark instead. The rows scroll inside
// the control, under a fixed header with the axis and the count of each
// state.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

class QScrollBar;

enum { RT_BANDE_VERT = 0, RT_BANDE_JAUNE = 1, RT_BANDE_ROUGE = 2 };
enum { RT_BANDE_POSITION = 0, RT_BANDE_MARQUE = 1 };
// The axis runs from -RT_BANDES_ECHELLE to +RT_BANDES_ECHELLE percent; a
// position beyond (infinities included) is drawn at the edge as an arrow.
constexpr double RT_BANDES_ECHELLE = 150.0;

struct RtBande {
    std::string libelle;         // Windows-1252, left column
    std::string texte;           // Windows-1252, right column
    int genre = RT_BANDE_POSITION;
    double position = 0.0;       // signed percent of the tolerance; NaN: no position, a mark is drawn
    int etat = RT_BANDE_VERT;    // RT_BANDE_VERT, _JAUNE or _ROUGE (others count as red)
};

// Replaces the rows of a band plot control, in the order given, with the
// inner band at +-seuil percent (brought into 0..100, 0 when not a number);
// the view goes back to the first row. 0, -1 when there is no such
// control, -2 when the control is not a band plot.
int rt_bandes_definir(int panel, int control, double seuil, const std::vector<RtBande>& bandes);
// What the control holds, as it keeps it. Same results.
int rt_bandes_lire(int panel, int control, double* seuil, std::vector<RtBande>* bandes);

class QxBandes : public QWidget {
    Q_OBJECT
public:
    explicit QxBandes(QWidget* parent = nullptr);
    void definir(double seuil, const std::vector<RtBande>& bandes);
    double seuil() const { return seuil_; }
    const std::vector<RtBande>& bandes() const { return bandes_; }

    // Geometry, for the tests and the drawing alike (widget coordinates).
    int hauteurEntete() const;
    int hauteurLigne() const;
    QRectF zoneAxe() const;                // the axis columns, header excluded
    double xPosition(double position) const;  // clamped to the axis; NaN gives the centre
    // Centre of the marker of row i as currently scrolled; its y may lie
    // outside the visible rows.
    QPointF centreMarqueur(int i) const;
    QScrollBar* barre() const { return barre_; }
    int ligneEn(QPoint at) const;  // row under a point, -1 when none
    QSize sizeHint() const override { return {360, 240}; }

protected:
    bool event(QEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void wheelEvent(QWheelEvent*) override;

private:
    void miseEnPage();
    QRect zoneLignes() const;  // where rows are drawn (header and scroll bar excluded)
    double seuil_ = 0.0;
    std::vector<RtBande> bandes_;
    QScrollBar* barre_ = nullptr;
    int largeurLibelle_ = 0;
    int largeurTexte_ = 0;
};
