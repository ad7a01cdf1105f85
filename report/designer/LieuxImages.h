#pragma once
// The image picker's places column, its breadcrumb, the folder it opens on
// and the search that narrows a listing as one types.
//
// Linux forms: the breadcrumb is "Ce PC", "/", then each folder; the
// search folds with the system locale's lower case.
#include "report/designer/DossiersImages.h"

#include <QChar>
#include <QString>
#include <QVector>

#include <functional>

namespace zov::report {

enum TxSorteRaccourci : uint8_t { srImagesPoste, srImagesModeles, srModeles, srBureau, srDocuments, srCePC, srLecteur };

struct TxRaccourci {
    TxSorteRaccourci Sorte = srCePC;
    QString Libelle;
    QString Chemin;
    QChar Glyphe;
    bool Retrait = false;
    bool DebutGroupe = false;
};

struct TxSegmentFil {
    QString Libelle;
    QString Chemin;
};

// An empty folder leaves its row out; a folder listed already too.
QVector<TxRaccourci> ListerRaccourcis(const QString& imagesPoste, const QString& imagesModeles, const QString& modeles,
                                      const QString& bureau, const QString& documents, const TxEntreesImages& lecteurs);
int32_t RaccourciCourant(const QVector<TxRaccourci>& raccourcis, const QString& dossier);
QVector<TxSegmentFil> FilDuDossier(const QString& dossier);
// A stored file's folder first (found as the engine finds it), then the
// last folder, the pictures, the templates, else "::CePC".
QString DossierInitial(const QString& fichierActuel, const QString& modeles, const QString& dernier,
                       const QString& imagesPoste, const std::function<bool(const QString&)>& existe);
// Lower case, accents and the oe and ae ligatures taken off.
QString PlierTexte(const QString& texte);
// Every word of the search in the name, in any order.
TxEntreesImages FiltrerEntrees(const TxEntreesImages& entrees, const QString& recherche);

} // namespace zov::report
