/*
 * Keeps rows in a singly linked list with head and tail pointers, so appending takes one step and
 * rows stay in the order added.
 */
#include "calib/calib_pb.h"

calib_pb_noeud* calib_pb = nullptr;
calib_pb_noeud* der_calib_pb = nullptr;

void vider(calib_pb_noeud* liste) {
    while (liste) {
        calib_pb_noeud* suivant = liste->next;
        delete liste;
        liste = suivant;
    }
}

void calib_pb_ajoute(int row) {
    auto* n = new calib_pb_noeud{row, nullptr};
    if (der_calib_pb) der_calib_pb->next = n;
    else calib_pb = n;
    der_calib_pb = n;
}

void calib_pb_libere() {
    vider(calib_pb);
    calib_pb = nullptr;
    der_calib_pb = nullptr;
}
