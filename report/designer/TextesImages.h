#pragma once
// The image picker's texts: what the selection is, the lines of its
// details, whether it can be chosen and why not, the bottom bar's count
// and the empty grid's reason. French, shown as they stand.
#include "report/designer/DossiersImages.h"

#include <QString>
#include <QVector>

namespace zov::report {

enum TxSorteApercu : uint8_t { saRien, saDossier, saImage };

struct TxInfoApercu {
    TxSorteApercu Sorte = saRien;
    QString Nom;
    int32_t Largeur = 0, Hauteur = 0; // 0 until the preview is read
    int64_t Octets = 0;
    QString Format;
    QString CheminRendu; // relative to the templates folder
    bool HorsModeles = false;
    bool Imprimable = false;
    bool Lisible = false;
    bool Tronquee = false; // a JPEG cut short
};

struct TxLigneApercu {
    QString Libelle;
    QString Valeur;
};

TxInfoApercu InfoDeEntree(const TxEntreeImage& entree, const QString& dossierModeles);
QVector<TxLigneApercu> LignesApercu(const TxInfoApercu& info);
QString MessageValidation(const TxInfoApercu& info, bool& bloquant);
bool EstChoisissable(const TxInfoApercu& info);
QString TexteOctets(int64_t octets);
QString TexteDimensions(int32_t largeur, int32_t hauteur);
QString TexteNombre(int64_t nombre, const QString& singulier, const QString& pluriel);
QString ResumeEntrees(const TxEntreesImages& entrees);
QString TexteEtatImages(const TxEntreesImages& toutes, const TxEntreesImages& vues, const QString& recherche);
QString TexteGrilleVide(const QString& recherche, const QString& erreur, bool cePC);

} // namespace zov::report
