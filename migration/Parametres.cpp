/*
 * Fills the company record, the accounting options and the VAT accounts of the dossier from the
 * old management database, then runs the reference steps and looks up the principal depot. Values
 * go from the old tables' readers to SQL on the target connection, and the code maps stay in the
 * run's context for later use. The VAT step needs its order: the dossier's codes are indexed by
 * rate first, the zero-rate code is checked, and only then are the old codes mapped. Company data
 * only completes the dossier, while the accounting options overwrite it.
 */
#include "migration/Parametres.h"

#include "core/Connexion.h"
#include "core/FormatNombre.h"
#include "core/Types.h"
#include "data/reference/Comptabilite.h"
#include "migration/Cible.h"
#include "migration/References.h"

namespace zov {

namespace {

// Prefix of the temporary PARAMETRES rows by which ReprendreTva remembers that a new VAT code has
// had its turn. The DELETE at its end spells the prefix out again, so both must change together.
const QString Marqueur = QStringLiteral("MIGRATION.TVA.");

// Removes plain spaces only: "123 456 789 00012" becomes the 14 characters that SIRET holds.
QString SansBlancs(const QString& s)
{
    QString r = s;
    r.remove(u' ');
    return r;
}

} // namespace

QString MessageSansExo()
{
    return QStringLiteral("le code de TVA EXO (taux nul) manque au dossier : mettez-le à niveau avant la reprise");
}

void ReprendreParametres(TxContexte& contexte)
{
    contexte.Rapport.Etape(QStringLiteral("Paramètres du dossier"));
    ReprendreSociete(contexte);
    ReprendreComptabilite(contexte);
    ReprendreTva(contexte);
    ReprendreAteliers(contexte);
    ReprendreModes(contexte);
    ReprendreFamilles(contexte);
    ReprendrePays(contexte);
    ReprendrePeinture(contexte);
    // If several depots are flagged principal, the lowest ID_DEPOT is taken.
    contexte.IdDepot = int32_t(xScalaireEntier(QStringLiteral("SELECT FIRST 1 ID_DEPOT FROM DEPOTS WHERE PRINCIPAL ORDER BY ID_DEPOT")));
    // The dossier's own settings stand for these old tables.
    TxSource& s = contexte.Source;
    s.Classer(s.Gestion(), QStringLiteral("Depot"), QStringLiteral("le dépôt principal du dossier"), true);
    s.Classer(s.Gestion(), QStringLiteral("UniteMesure"), QStringLiteral("unité « U » des articles"), true);
    s.Classer(s.Gestion(), QStringLiteral("TypeDeTarif"), QStringLiteral("le tarif de base des fiches"), true);
}

// The column name is put into the SQL text because an identifier cannot be bound; the value is
// bound. NULL and blanks both count as empty, and there is no filter on a company, so every row
// with that column empty is filled.
void CompleterSociete(const QString& colonne, const QString& valeur, int largeur)
{
    if (valeur.isEmpty())
        return;
    Connexion().Executer(QStringLiteral("UPDATE SOCIETES SET %1 = ? WHERE COALESCE(TRIM(%1), '') = ''").arg(colonne),
                         {xTronquer(valeur, largeur)});
}

void ReprendreSociete(TxContexte& contexte)
{
    TxSource& s = contexte.Source;
    const QString table = QStringLiteral("defste");
    if (!s.ATable(s.Gestion(), table))
        return;
    std::unique_ptr<TxLecteur> l = s.Lire(s.Gestion(), TxRequeteAccess(table), table);
    // Only the first row of the table is used.
    if (!l->Fin()) {
        // The widths are the dossier's columns: FORME_JURIDIQUE holds 40.
        const struct {
            const char* Ancienne;
            const char* Colonne;
            int Largeur;
            int Nettoyage; // 0 none, 1 blanks removed, 2 blanks and dots removed
        } Colonnes[] = {
            {"Siret", "SIRET", 14, 1},
            {"NIntracommunautaire", "TVA_INTRACOM", 20, 1},
            {"Adr", "ADRESSE1", 120, 0},
            {"Adr1", "ADRESSE2", 120, 0},
            {"CodePostal", "CODE_POSTAL", 10, 0},
            {"Ville", "VILLE", 60, 0},
            {"Tel", "TELEPHONE", 20, 0},
            {"E-Mail", "EMAIL", 120, 0},
            {"CodeAPE", "CODE_APE", 6, 2},
            {"FormeJuridique", "FORME_JURIDIQUE", 40, 0},
        };
        for (const auto& c : Colonnes) {
            QString v = l->S(QString::fromLatin1(c.Ancienne));
            if (c.Nettoyage >= 1)
                v = SansBlancs(v);
            // Blanks are already gone here: "45.20 A" became "45.20A" and now ends as "4520A",
            // within the six characters of CODE_APE.
            if (c.Nettoyage == 2)
                v.remove(u'.');
            CompleterSociete(QString::fromLatin1(c.Colonne), v, c.Largeur);
        }
        const QString nom = l->S(QStringLiteral("Nom"));
        // The name cannot follow the rule of the empty column, since a demonstration dossier
        // already has one: it is replaced only while it is still exactly that demonstration name.
        if (!nom.isEmpty())
            Connexion().Executer(QStringLiteral("UPDATE SOCIETES SET RAISON_SOCIALE = ? WHERE RAISON_SOCIALE = 'Société de démonstration'"),
                                 {xTronquer(nom, 120)});
        l->Suivant();
    }
    l->Fermer();
    s.Classer(s.Gestion(), table, QStringLiteral("société (ce qui était vide dans le dossier) ; les compteurs des numéros"), true);
    contexte.Rapport.Noter(QStringLiteral("  société : les zones vides du dossier remplies depuis l'ancien logiciel"));
}

// Starts from the options as they stand and writes them back whole, so those not set here keep the
// dossier's value. An empty old journal code likewise leaves the dossier's journal.
void ReprendreComptabilite(TxContexte& contexte)
{
    TxOptionsComptables o = TxComptabilite::Lire();
    o.Longueur = 9;
    o.LongueurImposee = true;
    o.IngredientsVentes = QStringLiteral("707INGPEI");
    TxSource& s = contexte.Source;
    const QString table = QStringLiteral("defste");
    if (s.ATable(s.Gestion(), table)) {
        // Every column: an old table without one of the two reads it as empty.
        std::unique_ptr<TxLecteur> l = s.Lire(s.Gestion(), TxRequeteAccess(table));
        if (!l->Fin()) {
            const QString ventes = l->S(QStringLiteral("JalVentes")), achats = l->S(QStringLiteral("JalAchat"));
            if (!ventes.isEmpty())
                o.JournalVentes = xTronquer(ventes, 10);
            if (!achats.isEmpty())
                o.JournalAchats = xTronquer(achats, 10);
        }
        l->Fermer();
    }
    TxComptabilite::Ecrire(o);
    contexte.Rapport.Noter(QStringLiteral("  comptes : neuf caractères, longueur imposée ; ingrédients peinture 707INGPEI ; journaux %s et %s"),
                           {o.JournalVentes, o.JournalAchats});
}

void ReprendreTva(TxContexte& contexte)
{
    {
        // The order decides which code stands for a rate, because the first one met is kept:
        // within a SYSTEME, the default code comes before the others, then active before inactive.
        TxRequete q(Connexion(), QStringLiteral("SELECT CODE, TAUX FROM TVA ORDER BY SYSTEME, PAR_DEFAUT DESC, ACTIF DESC, CODE"));
        for (bool ok = q.Ouvrir(); ok; ok = q.Suivant()) {
            const QString code = Rogner(q.Champ(0).Texte());
            const double taux = q.Champ(1).Double();
            contexte.TauxDuCode.insert(code, taux);
            // The rate is keyed as text with four decimals, 5.5 giving "5.5000", so tiny
            // differences between doubles do not split a rate. Zero is left out below because its
            // key is reserved for EXO.
            const QString cle = QString::number(taux, 'f', 4);
            if (taux != 0 && !contexte.TvaParTaux.contains(cle))
                contexte.TvaParTaux.insert(cle, code);
        }
    }
    contexte.TvaParTaux.insert(QString::number(0.0, 'f', 4), QStringLiteral("EXO"));
    // Every rate 0 of the run goes to this code: its absence would only
    // show later, as a broken link of some document line.
    if (!contexte.TauxDuCode.contains(QStringLiteral("EXO")))
        throw EBloquant(MessageSansExo());

    TxSource& s = contexte.Source;
    const QString table = QStringLiteral("Tva");
    std::unique_ptr<TxLecteur> l = s.Lire(s.Gestion(), TxRequeteAccess(table).Trier({QStringLiteral("Code")}), table);
    for (; !l->Fin(); l->Suivant()) {
        const QString ancien = l->S(QStringLiteral("Code"));
        const double taux = l->N(QStringLiteral("Taux"));
        const QString code = contexte.CodeTva(taux);
        contexte.Rapport.Noter(QStringLiteral("  TVA %s (%s %%) -> %s"), {ancien, FormaterAuPlus(taux, 2), code});
        const QString marque = Marqueur + code;
        // Only the first old code of a new code sets its accounts.
        const QString collecte = l->S(QStringLiteral("CompteV")), deductible = l->S(QStringLiteral("CompteA"));
        if (!collecte.isEmpty())
            Connexion().Executer(QStringLiteral("UPDATE TVA SET COMPTE_TVA_COLLECTEE = ? WHERE CODE = ? AND NOT EXISTS "
                                                "(SELECT 1 FROM PARAMETRES WHERE CLE = ?)"),
                                 {xTronquer(collecte, 20), code, marque});
        if (!deductible.isEmpty())
            Connexion().Executer(QStringLiteral("UPDATE TVA SET COMPTE_TVA_DEDUCTIBLE = ? WHERE CODE = ? AND NOT EXISTS "
                                                "(SELECT 1 FROM PARAMETRES WHERE CLE = ?)"),
                                 {xTronquer(deductible, 20), code, marque});
        // Written after the two updates, as it would block them otherwise. If old codes 1 and 2
        // both lead to the same new code, 1 sets the accounts and 2 finds the marker, even where 1
        // had an empty account.
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO PARAMETRES (CLE, VALEUR) VALUES (?, ?) MATCHING (CLE)"), {marque, ancien});
    }
    l->Fermer();
    // The markers serve this loop alone; left in place, they would stop the account updates of a
    // later run on the same dossier.
    Connexion().Executer(QStringLiteral("DELETE FROM PARAMETRES WHERE CLE STARTING WITH 'MIGRATION.TVA.'"));
    s.Classer(s.Gestion(), table, QStringLiteral("taux et comptes de TVA"), true);
}

} // namespace zov
