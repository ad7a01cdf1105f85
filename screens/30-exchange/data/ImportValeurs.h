#pragma once
// The value of one field on one line of an import (fixed value, or cell
// then translation rules), and the converters every writer shares: yes/no
// words, numbers with a fallback, checked amounts, whole days, range codes,
// extra-field values.
#include "screens/30-exchange/data/Import.h"

#include "core/Zones.h"
#include "platform/rtl/Monnaie.h"

#include <QVariantList>

namespace zov {

namespace TxImport {

// A given value replaces the target; an empty one leaves it.
void Poser(QString& cible, const QString& valeur);
// Upper case by the user's locale, as the codes and words of a line are read.
QString Majuscules(const QString& texte);

// Trimmed; '' when nothing is given.
QString ValeurChamp(const TxTableauFichier& tableau, int ligne, const TxCorrespondanceImport& corr,
                    const TxChampsImport& champs, const QString& cle);
QString AppliquerRegles(const QString& regles, const QString& valeur);
int NbRegles(const QString& regles);
bool OuiNon(const QString& texte, bool defaut);
double Nombre(const QString& texte, double defaut);
// The number rounded to four places, halves to even; a value beyond what
// an amount holds refuses the line (EZov naming the field).
Monnaie Montant(const QString& texte, Monnaie defaut, const QString& libelle);
// Rounded to whole days, halves to even; beyond an integer refuses.
int32_t Jours(const QString& texte, int32_t defaut, const QString& libelle);
// EZov "gamme « %s » inconnue" for a code no range has.
int32_t IdGamme(const QString& code);
void ValeursZones(TxQuoiImport quoi, const TxChampsImport& champs, const TxTableauFichier& tableau, int ligne,
                  const TxCorrespondanceImport& corr, QVector<TxZone>& zones, QVariantList& valeurs);

} // namespace TxImport

// The values of one line, read by field key.
class TxLigneImport {
public:
    TxLigneImport(const TxTableauFichier& tableau, int ligne, const TxCorrespondanceImport& corr,
                  const TxChampsImport& champs)
        : FTableau(tableau), FLigne(ligne), FCorr(corr), FChamps(champs)
    {
    }
    QString operator()(const char* cle) const { return Valeur(QLatin1String(cle)); }
    QString Valeur(const QString& cle) const { return TxImport::ValeurChamp(FTableau, FLigne, FCorr, FChamps, cle); }
    // The field's translated label, for messages; the key without a row.
    QString Libelle(const char* cle) const;
    // The converters of TxImport, given the field key; a blank value keeps
    // the default.
    Monnaie Montant(const char* cle, Monnaie defaut) const;
    double Nombre(const char* cle, double defaut) const { return TxImport::Nombre(Valeur(QLatin1String(cle)), defaut); }
    int32_t Jours(const char* cle, int32_t defaut) const;
    bool OuiNon(const char* cle, bool defaut) const { return TxImport::OuiNon(Valeur(QLatin1String(cle)), defaut); }

private:
    const TxTableauFichier& FTableau;
    int FLigne;
    const TxCorrespondanceImport& FCorr;
    const TxChampsImport& FChamps;
};

} // namespace zov
