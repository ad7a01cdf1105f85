#pragma once
// The printed document as the templates read it: the helpers that build a
// root field by field or a described in-memory table, the report values of
// the data records, and the seam through which the e-invoicing side gives
// the customer's identifiers.
#include "report/language/Interfaces.h"
#include "report/language/Valeur.h"
#include "report/sources/TableMemoire.h"

#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Monnaie.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace zov {
struct TxPieceVente;
}

namespace zov::report {

class TxSourceEditions;

// Values handed to templates: an amount in currency units (not rounded), a
// zero date as the empty value.
inline TxValeur ValeurMontant(Monnaie m) { return TxValeur::DeNombre(m.VersDouble()); }
inline TxValeur ValeurDate(DateHeure d) { return d.EstVide() ? TxValeur::Vide() : TxValeur::DeDate(d); }
// "dd/mm/yyyy"; empty for a zero date.
QString TexteJour(DateHeure d);
// The day the report clock shows.
DateHeure AujourdhuiEdition();

// The fields of a root being built: names, values and kinds in order, each
// description declared at once under the root.
class TxChampsEnCours {
public:
    TxChampsEnCours(TxSourceEditions& source, const QString& racine) : FSource(source), FRacine(racine) {}
    const QString& Racine() const { return FRacine; }
    // The description is translated here.
    void Ajouter(const char* nom, const char* description, const TxValeur& valeur, TxSorteChamp sorte);
    // The description as given.
    void AjouterTel(const QString& nom, const QString& description, const TxValeur& valeur, TxSorteChamp sorte);
    void Texte(const char* nom, const char* description, const QString& v) { Ajouter(nom, description, TxValeur::DeTexte(v), scTexte); }
    void Nombre(const char* nom, const char* description, double v) { Ajouter(nom, description, TxValeur::DeNombre(v), scNombre); }
    void Montant(const char* nom, const char* description, Monnaie v) { Ajouter(nom, description, ValeurMontant(v), scNombre); }
    void Date(const char* nom, const char* description, DateHeure v) { Ajouter(nom, description, ValeurDate(v), scDate); }
    void Booleen(const char* nom, const char* description, bool v) { Ajouter(nom, description, TxValeur::DeBooleen(v), scBooleen); }
    // Declares the root with what was appended.
    void Declarer();

    QStringList Noms;
    TxValeurs Valeurs;
    QVector<TxSorteChamp> Sortes;

private:
    TxSourceEditions& FSource;
    QString FRacine;
};

struct TxColonneDecrite {
    QString Nom;
    TxSorteChamp Sorte = scTexte;
    QString Description; // already translated
};

// Declares the table, its description (translated here) and those of its
// columns; the caller adds the rows.
TxTableMemoire& DeclarerTableDecrite(TxSourceEditions& source, const QString& nom, const char* description,
                                     const QVector<TxColonneDecrite>& colonnes);
// A column whose description is translated.
TxColonneDecrite Colonne(const char* nom, TxSorteChamp sorte, const char* description);

// What the electronic invoice of a sales document names its customer by.
struct TxIdentifiantsClientFe {
    QString Siren;
    QString Siret;
    QString Adresse;
    QString Schema; // empty without address
};
// Installed by the e-invoicing side; unset, or raising, the four fields of
// the printed document stay empty.
extern std::function<TxIdentifiantsClientFe(const zov::TxPieceVente& piece)> xIdentifiantsClientEdition;

} // namespace zov::report
