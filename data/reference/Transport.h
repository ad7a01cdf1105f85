#pragma once
// Carrier rate grids and their bands, as stored: a grid per code, assigned
// to carriers by their own data, its bands rewritten whole at each save.
#include "core/Types.h"
#include "data/reference/Port.h"

#include <QString>
#include <QVector>

#include <cstdint>

namespace zov {

struct TxGrilleTransport {
    QString Code;
    QString Libelle;
    TxCalculPort CalculSur = cpMontant;
    QString TypeTarif; // "HT" or "TTC"; stored only for grids not computed on the amount
    bool Actif = false;
    QVector<TxLignePort> Lignes;
    bool Existant = false; // read from or saved to the table: update, not insert

    void Vider();
};

class TxGrillesTransport {
public:
    TxGrillesTransport() = delete;

    static TxGrilleTransport Nouvelle();
    // An emptied grid (empty Code, Existant false) when no row has the code.
    static TxGrilleTransport Lire(const QString& code);
    // The bands by ORDRE then ID_LIGNE, and the grid's kind (cpMontant when none).
    static QVector<TxLignePort> LireLignes(const QString& code, TxCalculPort& calcul);
    static bool Existe(const QString& code);
    // Carriers on the grid plus bands of any grid naming it as complementary.
    static int32_t NbUtilisations(const QString& code);
    static bool EstComplementaire(const QString& code);
    // Active grids not computed on the amount, other than the given one, by code.
    static QVector<TxCodeLibelle> ComplementairesPossibles(const QString& code);
    static QString Enregistrer(TxGrilleTransport& grille);
    static void Supprimer(const QString& code);
};

} // namespace zov
