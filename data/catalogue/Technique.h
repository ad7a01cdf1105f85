#pragma once
// Technical data of an article, one row beside it: tyre size and EU label,
// fluid grades, part references, and the makes, models and period a labour
// package is meant for; the typed tyre size, its texts and compact key, SQL
// fragments for the lists, and the warnings of a restricted package.
#include "platform/rtl/DateHeure.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

namespace zov {

struct TxTechniqueArticle {
    int32_t IdArticle = 0;
    int32_t PneuLargeur = 0;
    int32_t PneuSerie = 0;
    double PneuDiametre = 0;
    QString PneuCharge;
    QString PneuVitesse;
    QString PneuSaison;
    QString PneuMarque;
    QString PneuProfil;
    bool PneuRenforce = false;
    bool PneuRunflat = false;
    QString PneuEnergie;
    QString PneuMouille;
    int32_t PneuBruitDb = 0;
    QString PneuBruitClasse;
    bool PneuNeige = false;
    bool PneuGlace = false;
    QString PneuEprel;
    QString FluideViscosite;
    QString FluideAcea;
    QString FluideApi;
    QString FluideHomologations;
    QString PieceRefOrigine;
    QString PieceEquipementier;
    QString PieceRefEquipementier;
    QString PieceRemplaceePar;
    bool PieceReemploi = false;
    QString ForfaitMarques;
    QString ForfaitModeles;
    DateHeure ForfaitValideDu;
    DateHeure ForfaitValideAu;

    bool Vide() const;
    // 205/55 R16, 195 R14, 225/45 R17,5; empty without width or diameter.
    QString Dimension() const;
    // With load index and speed symbol, and " XL" when reinforced.
    QString DimensionComplete() const;
    // Clears every field the garage nature does not keep.
    void GarderPour(const QString& nature);
};

QString TexteDiametre(double diametre, const QString& separateur);

TxTechniqueArticle LireTechnique(int32_t idArticle);
// Runs in the caller's transaction. Raises EZov before any write.
void EnregistrerTechnique(const TxTechniqueArticle& donnees);

// The out values keep what was read even when the size is not plausible.
bool AnalyserDimensionPneu(const QString& texte, int32_t& largeur, int32_t& serie, double& diametre);
bool DimensionPneuPlausible(int32_t largeur, int32_t serie, double diametre);
QString ClePneu(int32_t largeur, int32_t serie, double diametre);
QString ClePneuDeTexte(const QString& texte);
QString SqlDimensionPneu(const QString& alias);
QString SqlRechercheTechnique(const QString& alias, const QString& texte);

QStringList SaisonsPneu();
QStringList ClassesEtiquettePneu();
QStringList ClassesBruitPneu();
QString LibelleSaisonPneu(const QString& code);

QString AvertissementForfait(const TxTechniqueArticle& donnees, const QString& codeForfait, DateHeure date,
                             const QStringList& marques, const QStringList& modeles);
QStringList AvertissementsForfaits(const QVector<int32_t>& ids, DateHeure date, const QStringList& marques,
                                   const QStringList& modeles);
// Accents and case ignored; a value may carry words after the list's name.
bool ListeAccepte(const QString& liste, const QString& valeur);
QString NormerNom(const QString& texte);

} // namespace zov
