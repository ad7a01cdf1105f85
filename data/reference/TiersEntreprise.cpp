/*
 * Keeps a company's public directory data in one row per third party. DepuisAnnuaire turns a
 * directory answer into a record, converting amounts, dates and directors; IdTiers has to be set
 * apart, since that conversion leaves it alone. Enregistrer then writes the row over the previous
 * one, and Lire reads it back, giving a blank record with Existant false when there is no row.
 * Blank texts, missing dates and absent accounts are stored as NULL.
 */
#include "data/reference/TiersEntreprise.h"

#include "core/Connexion.h"
#include "core/Langue.h"

#include <QDate>

#include <cmath>

namespace zov {

namespace {

QString Texte(const fb::Champ& c) { return Rogner(c.Texte()); }

// Texts come from an outside service: trimmed, cut to their column, NULL
// when blank.
QVariant TexteOuNull(const QString& t, int largeur)
{
    // Trimming comes before the cut, so leading blanks use up none of the width: a 305-character
    // name keeps its first 300.
    const QString r = Rogner(t).left(largeur);
    return r.isEmpty() ? QVariant() : QVariant(r);
}

// 0 is the record's default for a year not given, so it is stored as NULL rather than as a year 0.
QVariant EntierOuNull(int32_t n) { return n == 0 ? QVariant() : QVariant(n); }

// Amounts of the service in the money type, ties to even; 0 for a figure
// the money type cannot hold.
Monnaie EnMonnaie(double d)
{
    const double x = std::nearbyint(d * double(Monnaie::Echelle));
    // The bound applies to the scaled figure, since that is what goes into int64_t: 9.2e18 lies
    // just under its maximum, about 9.223e18. NaN would pass the comparison, hence the finite test
    // first.
    if (!std::isfinite(x) || std::fabs(x) >= 9.2e18)
        return {};
    return Monnaie::DepuisUnites(int64_t(x));
}

// "yyyy-mm-dd" at the start of the text, else no date.
DateHeure DateDuTexte(const QString& t)
{
    // What follows the tenth character is ignored: "2019-03-15T00:00:00" gives 15 March 2019.
    if (t.size() < 10)
        return {};
    bool a = false, m = false, j = false;
    const int annee = t.mid(0, 4).toInt(&a);
    const int mois = t.mid(5, 2).toInt(&m);
    const int jour = t.mid(8, 2).toInt(&j);
    if (!a || !m || !j)
        return {};
    // Three readable numbers may still name no real day: "2023-02-30" ends here as an empty date.
    const QDate d(annee, mois, jour);
    return d.isValid() ? DateHeure::Depuis(d) : DateHeure();
}

} // namespace

void TxEntrepriseTiers::Vider()
{
    *this = TxEntrepriseTiers();
    // Set after the reset, which puts back the declared default of false.
    Actif = true;
}

void TxEntrepriseTiers::DepuisAnnuaire(const TxEtablissementAnnuaire& e)
{
    Siren = e.Siren;
    NomComplet = e.RaisonSociale;
    NatureJuridique = e.NatureJuridique;
    Categorie = e.Categorie;
    AnneeCategorie = e.AnneeCategorie;
    TrancheEffectif = e.TrancheEffectif;
    AnneeEffectif = e.AnneeEffectif;
    Actif = e.Actif;
    CodeApe = e.Ape;
    NbEtablissements = e.NbEtablissements;
    NbEtablissementsOuverts = e.NbEtablissementsOuverts;
    AvecFinances = e.AvecFinances;
    AnneeFinances = e.AnneeFinances;
    DateCreation = DateDuTexte(e.DateCreation);
    QStringList lignes;
    for (const TxDirigeantAnnuaire& d : e.Dirigeants) {
        // A director without a name gets no line, even with a role. With both, the line reads
        // "name, role"; without a role, the name stands alone with no comma.
        const QString nom = TxAnnuaire::NomDirigeant(d);
        if (nom.isEmpty())
            continue;
        const QString qualite = Rogner(d.Qualite);
        lignes << (qualite.isEmpty() ? nom : nom + QStringLiteral(", ") + qualite);
    }
    Dirigeants = lignes.join(QStringLiteral("\r\n"));
    ChiffreAffaires = EnMonnaie(e.ChiffreAffaires);
    ResultatNet = EnMonnaie(e.ResultatNet);
    LuLe = DateHeure::Maintenant();
}

TxEntrepriseTiers TxTiersEntreprise::Lire(int32_t idTiers)
{
    TxEntrepriseTiers r;
    r.Vider();
    r.IdTiers = idTiers;
    if (idTiers <= 0)
        return r;
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT SIREN, NOM_COMPLET, NATURE_JURIDIQUE, CATEGORIE, ANNEE_CATEGORIE, TRANCHE_EFFECTIF, ANNEE_EFFECTIF, "
        "DATE_CREATION, ACTIF, CODE_APE, NB_ETABLISSEMENTS, NB_ETAB_OUVERTS, DIRIGEANTS, ANNEE_FINANCES, "
        "CHIFFRE_AFFAIRES, RESULTAT_NET, LU_LE FROM TIERS_ENTREPRISE WHERE ID_TIERS = ?"));
    q->Lier(0, idTiers);
    if (!q->Ouvrir())
        return r;
    r.Existant = true;
    r.Siren = Texte(q->Champ(0));
    r.NomComplet = Texte(q->Champ(1));
    r.NatureJuridique = Texte(q->Champ(2));
    r.Categorie = Texte(q->Champ(3));
    r.AnneeCategorie = q->Champ(4).Entier();
    r.TrancheEffectif = Texte(q->Champ(5));
    r.AnneeEffectif = q->Champ(6).Entier();
    r.DateCreation = q->Champ(7).Date();
    r.Actif = q->Champ(8).Booleen(true);
    r.CodeApe = Texte(q->Champ(9));
    r.NbEtablissements = q->Champ(10).Entier();
    r.NbEtablissementsOuverts = q->Champ(11).Entier();
    r.Dirigeants = Texte(q->Champ(12));
    // The year column alone tells whether accounts were published; this works because Enregistrer
    // writes year, turnover and result together, or all three as NULL.
    r.AvecFinances = !q->Champ(13).EstNull();
    r.AnneeFinances = q->Champ(13).Entier();
    r.ChiffreAffaires = q->Champ(14).Devise();
    r.ResultatNet = q->Champ(15).Devise();
    r.LuLe = q->Champ(16).Date();
    return r;
}

void TxTiersEntreprise::Enregistrer(TxEntrepriseTiers& e)
{
    if (e.IdTiers <= 0)
        throw EZov(Traduire("L'entreprise lue dans l'annuaire n'a pas de tiers à qui s'attacher."));
    // Replaces the time set by DepuisAnnuaire, so LU_LE holds the moment of the save.
    e.LuLe = DateHeure::Maintenant();
    e.Existant = true;
    const TxEntrepriseTiers& x = e;
    Connexion().DansTransaction([&] {
        // MATCHING on ID_TIERS updates the party's row or inserts it, so a value now absent
        // overwrites the old one with NULL. The accounts year does not go through EntierOuNull:
        // with AvecFinances true and year 0, a NULL would make Lire report no accounts. Directors
        // are the one text stored without a cut.
        Connexion().Executer(
            QStringLiteral("UPDATE OR INSERT INTO TIERS_ENTREPRISE (ID_TIERS, SIREN, NOM_COMPLET, NATURE_JURIDIQUE, CATEGORIE, "
                           "ANNEE_CATEGORIE, TRANCHE_EFFECTIF, ANNEE_EFFECTIF, DATE_CREATION, ACTIF, CODE_APE, "
                           "NB_ETABLISSEMENTS, NB_ETAB_OUVERTS, DIRIGEANTS, ANNEE_FINANCES, CHIFFRE_AFFAIRES, RESULTAT_NET, "
                           "LU_LE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) MATCHING (ID_TIERS)"),
            {x.IdTiers, TexteOuNull(x.Siren, 20), TexteOuNull(x.NomComplet, 300), TexteOuNull(x.NatureJuridique, 10),
             TexteOuNull(x.Categorie, 20), EntierOuNull(x.AnneeCategorie), TexteOuNull(x.TrancheEffectif, 10),
             EntierOuNull(x.AnneeEffectif),
             x.DateCreation.Jours() <= 0 ? QVariant() : QVariant(x.DateCreation.VersDate()), x.Actif,
             TexteOuNull(x.CodeApe, 10), x.NbEtablissements, x.NbEtablissementsOuverts,
             Rogner(x.Dirigeants).isEmpty() ? QVariant() : QVariant(x.Dirigeants),
             x.AvecFinances ? QVariant(x.AnneeFinances) : QVariant(),
             x.AvecFinances ? QVariant::fromValue(x.ChiffreAffaires) : QVariant(),
             x.AvecFinances ? QVariant::fromValue(x.ResultatNet) : QVariant(), QVariant::fromValue(x.LuLe)});
    });
}

} // namespace zov
