#pragma once
// The tree of the parametrages dialog as a flat array in display order:
// folders of types, each type with its "Nouveau paramétrage" entry, its
// parametrages and the group of its deleted ones; keys that survive a
// rebuild, the actions of each node and the filter by a search text.
#include "report/language/Interfaces.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

namespace zov::report {

enum class TxSorteNoeudParametrage { snDossier, snType, snNouveau, snParametrage, snSupprimes, snSupprime };

struct TxNoeudParametrage {
    TxSorteNoeudParametrage Sorte = TxSorteNoeudParametrage::snType;
    int32_t Niveau = 0;
    int32_t Parent = -1; // always before its children
    QString TypeEdition;
    QString LibelleType;
    QString Libelle;
    QString Fichier; // parametrage as listed, or the deleted file's path
    int32_t Numero = 0;
};

// Actions of a node, one bit each.
enum TxGesteNoeud : uint16_t {
    gnOuvrir = 1 << 0,
    gnApercu = 1 << 1,
    gnRenommer = 1 << 2,
    gnDupliquer = 1 << 3,
    gnSupprimer = 1 << 4,
    gnMonter = 1 << 5,
    gnDescendre = 1 << 6,
    gnImporter = 1 << 7,
    gnExporter = 1 << 8,
    gnVersions = 1 << 9,
};

QVector<TxNoeudParametrage> NoeudsParametrages(const QVector<TxTypeEdition>& types, const QString& dossier,
                                               QStringList* erreurs, bool avecAutres);
QString CleNoeud(const TxNoeudParametrage& noeud);
int32_t IndiceNoeud(const QVector<TxNoeudParametrage>& noeuds, const QString& cle);
uint16_t GestesNoeud(const QVector<TxNoeudParametrage>& noeuds, int32_t indice, bool reduit);
QVector<bool> FiltrerNoeuds(const QVector<TxNoeudParametrage>& noeuds, const QString& filtre);

} // namespace zov::report
