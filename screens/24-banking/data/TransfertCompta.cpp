/*
 * Turns a period's sales, purchases, payments and cheque deposits into accounting entries, then
 * checks them. Executer runs the passes that fill FP.Ecritures; LigneTiers and NouvelleLigne build
 * a line, and AjouterLigne labels it and merges it into its entry. Banks, third parties and VAT
 * accounts are read from the database on first use, then kept in hashes of the object. FV and
 * FSorte hold the context of the labels, so they must be set before a line is added. Problems in
 * the data pile up in FP.Erreurs, which Controler reduces to unique messages before it totals the
 * journals.
 */
#include "screens/24-banking/data/TransfertCompta.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "screens/24-banking/data/FichiersTransfert.h"

#include <cmath>
#include <limits>

namespace zov {

namespace {

// Holds the replaceable clock in a function-local static, built on first use; while it is empty,
// AujourdhuiTransfert reads the system date.
std::function<DateHeure()>& Horloge()
{
    static std::function<DateHeure()> h;
    return h;
}

// A whole number of cents as an amount; beyond what an amount holds, the
// error of an overflowing amount.
template <class T>
Monnaie Centimes(T centimes)
{
    constexpr int64_t borne = std::numeric_limits<int64_t>::max() / 100;
    // Written as a negated range test because each comparison with a NaN is false: the negation
    // sends it to the exception, where a plain "out of range" test would let it through.
    if (!(centimes <= T(borne) && centimes >= T(-borne)))
        throw Exception(QStringLiteral("Dépassement de capacité d'un montant."));
    // Amounts count units of 1/10000, so one cent is 100 units.
    return Monnaie::DepuisUnites(int64_t(centimes) * 100);
}

// a / b, a half going to the even integer.
__int128 ArrondiPair(__int128 a, __int128 b)
{
    // The sign is set aside and the magnitudes are rounded, so both signs round alike: 5 / 2 gives
    // 2, 7 / 2 gives 4 and -7 / 2 gives -4. b must not be 0.
    const bool negatif = (a < 0) != (b < 0);
    if (a < 0)
        a = -a;
    if (b < 0)
        b = -b;
    __int128 q = a / b;
    const __int128 r = a % b;
    // Comparing twice the remainder with b finds the half without a fraction; on an exact half
    // only an odd quotient moves up.
    if (2 * r > b || (2 * r == b && (q % 2) != 0))
        ++q;
    return negatif ? -q : q;
}

// At most 5 letters A to Z (either case) or digits: the journal's ECR file
// name is then "ECR", the code in upper case and ".DAT".
bool NomDeFichierEcr(const QString& journal)
{
    if (journal.size() > 5)
        return false;
    for (QChar c : journal)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')))
            return false;
    return true;
}

// The template is translated before its values are filled in, so the lookup key is the French text
// with its %s and %d marks.
QString Message(const char* texte, const QVariantList& valeurs)
{
    return Format(Traduire(QString::fromUtf8(texte)), valeurs);
}

} // namespace

// --- Records

Monnaie TxLigneEcriture::Debit() const { return Montant > Monnaie() ? Montant : Monnaie(); }

// Gives the credit as a positive figure: a line of -30 has a credit of 30 and a debit of 0.
Monnaie TxLigneEcriture::Credit() const { return Montant < Monnaie() ? -Montant : Monnaie(); }

Monnaie TxEcriture::Solde() const
{
    Monnaie s;
    for (const TxLigneEcriture& l : Lignes)
        s += l.Montant;
    return s;
}

Monnaie TxEcriture::TotalDebit() const
{
    Monnaie s;
    for (const TxLigneEcriture& l : Lignes)
        s += l.Debit();
    return s;
}

bool TxPreparationTransfert::PeutPartir() const { return Erreurs.isEmpty() && !Ecritures.isEmpty(); }

void DefinirHorlogeTransfert(std::function<DateHeure()> aujourdhui) { Horloge() = std::move(aujourdhui); }

// The time is dropped whichever clock answers, so the result compares cleanly with dates that have
// none.
DateHeure AujourdhuiTransfert() { return (Horloge() ? Horloge()() : DateHeure::Aujourdhui()).SansHeure(); }

// --- Rounding and rates

Monnaie MontantAuCentime(double x)
{
    // Not a number or infinite: Centimes refuses it like any amount out of range.
    const double c = x * 100.0;
    const double bas = std::floor(c);
    // A product of decimal values that should be a half lands next to it
    // in binary: a distance below the noise of its magnitude is a half.
    const double bruit = std::max(1e-9, std::abs(c) * 1e-13);
    double r;
    if (std::abs(c - bas - 0.5) <= bruit)
        r = std::fmod(bas, 2.0) == 0 ? bas : bas + 1;
    else
        r = std::round(c);
    return Centimes(r);
}

Monnaie PartAuCentime(Monnaie a, Monnaie b, Monnaie c)
{
    // A zero divisor has to leave here, before ArrondiPair divides by it. Otherwise the product is
    // taken on 128 bits, as two 64-bit unit counts can exceed 64: 100.00 x 20.00 / 3.00 is 2e11 /
    // 3e6, rounded to 66667 cents, or 666.67.
    if (c.EstNul())
        return {};
    // Units of 1/10000: a x b / c in cents is a.u x b.u / (c.u x 100).
    return Centimes(ArrondiPair(__int128(a.Unites()) * b.Unites(), __int128(c.Unites()) * 100));
}

QString TexteTauxCompta(double taux) { return FormaterAuPlus(taux, 2); }

QString TexteTauxPourcent(double taux) { return TexteTauxCompta(taux) + QStringLiteral(" %"); }

// --- Preparer

TxPreparateur::TxPreparateur(DateHeure du, DateHeure au, bool reprendre)
{
    FO = TxComptabilite::Lire();
    FP.Du = du.SansHeure();
    FP.Au = au.SansHeure();
    FP.Reprise = reprendre;
    // The default bank first, cash registers after the other banks.
    FBanqueDefaut = Connexion().ScalaireEntier(
        QStringLiteral("SELECT FIRST 1 ID_BANQUE FROM BANQUES WHERE ACTIF ORDER BY CASE WHEN PAR_DEFAUT THEN 0 ELSE 1 END, "
                       "CASE WHEN CAISSE THEN 1 ELSE 0 END, ID_BANQUE"),
        {}, 0);
    FL = TxComptabilite::LireLibelles();
    // True as soon as one of the three treasury labels cites the invoice; FL must have been read
    // first.
    FAvecFacture = FL.Cite(lgTresorerie, llTiers, QStringLiteral("Facture")) || FL.Cite(lgTresorerie, llBanque, QStringLiteral("Facture"))
                   || FL.Cite(lgTresorerie, llEcart, QStringLiteral("Facture"));
    FLongueur = TxComptabilite::LongueurImposee();
}

QString TxPreparateur::FiltreNonTransferes(const QString& alias, const QString& colonne) const
{
    const QString existe = QStringLiteral("NOT EXISTS (SELECT 1 FROM TRANSFERTS_COMPTA_ELEMENTS E WHERE E.NATURE = :N AND E.ID_ELEMENT = ")
                           + alias + u'.' + colonne + u')';
    // The always-true branch keeps every element yet leaves :N in the text, so callers bind the
    // same parameters in both modes.
    if (FP.Reprise)
        return QStringLiteral(" AND (1 = 1 OR ") + existe + u')';
    return QStringLiteral(" AND ") + existe;
}

TxBanqueCompta TxPreparateur::BanqueCompta(int32_t id)
{
    // Replaced before the cache is searched, so that an id of 0 and the default bank's own id
    // share one entry.
    if (id <= 0)
        id = FBanqueDefaut;
    const auto it = FBanques.constFind(id);
    if (it != FBanques.constEnd())
        return *it;
    TxBanqueCompta b;
    b.Id = id;
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT CODE, LIBELLE, COALESCE(COMPTE_COMPTABLE, ''), COALESCE(JOURNAL, '') FROM BANQUES WHERE ID_BANQUE = :B"));
    q->Lier(QStringLiteral("B"), id);
    if (q->Ouvrir()) {
        b.Code = Rogner(q->Champ(0).Texte());
        b.Libelle = Rogner(q->Champ(1).Texte());
        b.Compte = Rogner(q->Champ(2).Texte());
        b.Journal = Rogner(q->Champ(3).Texte()).toUpper();
        // A bank without a journal uses its own code as journal, in upper case like any other.
        if (b.Journal.isEmpty())
            b.Journal = b.Code.toUpper();
    }
    // An id without a row is cached too, with its texts empty, and is not queried again.
    FBanques.insert(id, b);
    return b;
}

TxTiersCompta TxPreparateur::TiersCompta(int32_t id, bool fournisseur)
{
    // One cache per role: the same third party can have accounts both as customer and as supplier,
    // and they come from different tables.
    QHash<int32_t, TxTiersCompta>& cache = fournisseur ? FFournisseurs : FClients;
    const auto it = cache.constFind(id);
    if (it != cache.constEnd())
        return *it;
    TxTiersCompta t;
    // The left join keeps a third party that has no accounting row, with empty accounts; the name
    // falls back on the code when no address gives one.
    auto q = Connexion().Requete(
        QStringLiteral("SELECT T.CODE,  COALESCE((SELECT FIRST 1 A.NOM FROM TIERS_ADRESSES A WHERE A.ID_TIERS = T.ID_TIERS    "
                       "ORDER BY CASE WHEN A.FACTURATION_PRINCIPALE THEN 0 ELSE 1 END), T.CODE),  "
                       "COALESCE(X.COMPTE_COMPTABLE, ''), COALESCE(X.COMPTE_ACOMPTE, '') FROM TIERS T LEFT JOIN ")
        + (fournisseur ? QStringLiteral("TIERS_FOURNISSEUR") : QStringLiteral("TIERS_CLIENT"))
        + QStringLiteral(" X ON X.ID_TIERS = T.ID_TIERS WHERE T.ID_TIERS = :T"));
    q->Lier(QStringLiteral("T"), id);
    if (q->Ouvrir()) {
        t.Code = Rogner(q->Champ(0).Texte());
        t.Nom = Rogner(q->Champ(1).Texte());
        t.Compte = Rogner(q->Champ(2).Texte());
        t.CompteAcompte = Rogner(q->Champ(3).Texte());
    }
    cache.insert(id, t);
    return t;
}

// With auxiliary accounting the line goes on the collective account and the third party's own
// account becomes the auxiliary one; without it, that own account is the line's account. Deposits
// not kept per third party go on the collective deposit account in both modes.
TxLigneEcriture TxPreparateur::LigneTiers(int32_t id, bool fournisseur, bool acompte, Monnaie montant, const QString& taux)
{
    TxLigneEcriture l;
    l.Montant = montant;
    l.Tiers = true;
    l.Sorte = acompte ? llAcompte : llTiers;
    l.Taux = taux;
    const TxTiersCompta t = TiersCompta(id, fournisseur);
    const QString collectifAcompte = fournisseur ? FO.CollectifAcompteFournisseurs : FO.CollectifAcompteClients;
    if (FO.Auxiliaire()) {
        if (!acompte) {
            l.Compte = fournisseur ? FO.CollectifFournisseurs : FO.CollectifClients;
            l.CompteLib = Traduire(fournisseur ? QStringLiteral("Fournisseurs") : QStringLiteral("Clients"));
        } else {
            l.Compte = collectifAcompte;
            l.CompteLib = Traduire(fournisseur ? QStringLiteral("Acomptes fournisseurs") : QStringLiteral("Acomptes clients"));
        }
        if (!acompte || FO.AcomptesParTiers) {
            l.CompteAux = t.Compte;
            l.CompteAuxLib = t.Nom;
        } else {
            // The line no longer stands for one third party: Controler will not ask for its
            // auxiliary account, and it stays out of the shared-account check.
            l.Tiers = false;
        }
    } else {
        l.CompteLib = t.Nom;
        if (!acompte) {
            l.Compte = t.Compte;
        } else if (FO.AcomptesParTiers) {
            l.Compte = t.CompteAcompte;
        } else {
            l.Compte = collectifAcompte;
            l.Tiers = false;
        }
    }
    l.Compte = Rogner(l.Compte);
    if (l.Tiers) {
        const QString compte = TxComptabilite::CleCompte(l.CompteAux.isEmpty() ? l.Compte : l.CompteAux);
        // The key is side, kind, then account: a customer's ordinary line on 4110001 gives
        // "CG4110001". One account used on both sides, or for deposits and ordinary lines, is thus
        // not taken as shared. Inserting the same code again replaces it, so many lines of one
        // third party count once.
        if (!compte.isEmpty())
            FComptesTiers[QString(fournisseur ? u'F' : u'C') + (acompte ? u'A' : u'G') + compte].insert(t.Code, id);
    }
    return l;
}

TxLigneEcriture TxPreparateur::NouvelleLigne(const QString& compte, const QString& libelleCompte, Monnaie montant, TxSorteLigne sorte,
                                             const QString& taux) const
{
    TxLigneEcriture l;
    l.Compte = Rogner(compte);
    l.CompteLib = libelleCompte;
    l.Montant = montant;
    l.Sorte = sorte;
    l.Taux = taux;
    return l;
}

void TxPreparateur::AjouterLigne(TxEcriture& ecriture, TxLigneEcriture ligne) const
{
    if (ligne.Montant.EstNul())
        return;
    // The label is part of the merge test below, so it must be made first; it reads the entry's
    // journal, which therefore has to be set already.
    ligne.Libelle = LibelleDeLigne(ecriture, ligne);
    const bool debit = ligne.Montant > Monnaie();
    for (TxLigneEcriture& l : ecriture.Lignes) {
        // Debits and credits stay apart: 100 then 50 on one account become 150, but 100 then -30
        // remain two lines.
        if (l.Compte.compare(ligne.Compte, Qt::CaseInsensitive) == 0 && l.CompteAux.compare(ligne.CompteAux, Qt::CaseInsensitive) == 0
            && (l.Montant > Monnaie()) == debit && l.Tiers == ligne.Tiers && l.Reference.compare(ligne.Reference, Qt::CaseInsensitive) == 0
            && l.Libelle == ligne.Libelle) {
            l.Montant += ligne.Montant;
            return;
        }
    }
    ecriture.Lignes << ligne;
}

QString TxPreparateur::LibelleDeLigne(const TxEcriture& ecriture, const TxLigneEcriture& ligne) const
{
    // A copy, so that the values of one line do not leak into the label of the next.
    TxValeursLibelle v = FV;
    v.Journal = ecriture.Journal;
    v.Taux = ligne.Taux;
    if (!ligne.CompteAux.isEmpty()) {
        v.Compte = ligne.CompteAux;
        v.LibelleCompte = ligne.CompteAuxLib;
    } else {
        v.Compte = ligne.Compte;
        v.LibelleCompte = ligne.CompteLib;
    }
    // The label shows the account as ImposerLongueur will later write it, not the shorter form
    // still in the line.
    if (FLongueur > 0)
        v.Compte = TxComptabilite::CompleterCompte(v.Compte, FLongueur);
    return FL.Ligne(FSorte, ligne.Sorte, v);
}

QString TxPreparateur::CompteTva(const QString& codeTva, bool deductible)
{
    QHash<QString, QString>& cache = deductible ? FTvaDeductible : FTvaCollectee;
    const auto it = cache.constFind(codeTva);
    if (it != cache.constEnd())
        return *it;
    const QString compte = Rogner(Connexion().ScalaireChaine(
        QStringLiteral("SELECT ") + (deductible ? QStringLiteral("COMPTE_TVA_DEDUCTIBLE") : QStringLiteral("COMPTE_TVA_COLLECTEE"))
            + QStringLiteral(" FROM TVA WHERE CODE = ?"),
        {codeTva}, QString()));
    // An empty account is cached as well; a line built on it is reported by Controler.
    cache.insert(codeTva, compte);
    return compte;
}

// --- Execution

TxPreparationTransfert TxPreparateur::Executer()
{
    // The order of the last three steps matters: accounts reach their final length before
    // Controler tests them, and Controler comes last because it removes duplicates from the
    // messages of the others. Counters and journals add up in FP without being reset, hence a
    // single run.
    PreparerPieces(false);
    PreparerReglementsClients();
    PreparerRemises();
    PreparerPieces(true);
    PreparerReglementsFournisseurs();
    SignalerComptesPartages();
    ImposerLongueur();
    Controler();
    return FP;
}

void TxPreparateur::SignalerComptesPartages()
{
    QStringList cles = FComptesTiers.keys();
    // A hash has no stable order; sorting gives the messages the same order at each run.
    cles.sort();
    for (const QString& cle : cles) {
        const QMap<QString, int32_t>& tiers = FComptesTiers[cle];
        if (tiers.size() < 2)
            continue;
        QStringList codes = tiers.keys();
        // Only the list is cut: seven customers give the number 7, five codes and an ellipsis.
        if (codes.size() > 5) {
            codes = codes.mid(0, 5);
            codes << QStringLiteral("…");
        }
        const bool fournisseur = cle[0] == u'F';
        Signaler(Message(fournisseur ? "Le compte %s est celui de %d fournisseurs (%s) : donnez à chacun le sien (sa fiche, "
                                       "onglet Comptabilité)."
                                     : "Le compte %s est celui de %d clients (%s) : donnez à chacun le sien (sa fiche, "
                                       "onglet Comptabilité).",
                         {cle.mid(2), int(tiers.size()), codes.join(QStringLiteral(", "))}));
    }
}

void TxPreparateur::ImposerLongueur()
{
    const int32_t n = TxComptabilite::LongueurImposee();
    if (n <= 0)
        return;
    const QString interrogation = QStringLiteral("?");
    for (TxEcriture& e : FP.Ecritures)
        for (TxLigneEcriture& l : e.Lignes) {
            // The "?" mark must stay as it is, or Controler would no longer see a missing account.
            if (l.Compte != interrogation)
                l.Compte = TxComptabilite::CompleterCompte(l.Compte, n);
            l.CompteAux = TxComptabilite::CompleterCompte(l.CompteAux, n);
            // An account longer than the imposed length is reported, not cut, since cutting could
            // make two accounts one.
            for (const QString* compte : {&l.Compte, &l.CompteAux})
                if (*compte != interrogation && compte->size() > n)
                    Signaler(Message("Le compte %s fait %d caractères : le dossier impose %d caractères à tous les comptes "
                                     "(Administration ▸ Comptabilité).",
                                     {*compte, int(compte->size()), n}));
        }
}

void TxPreparateur::Controler()
{
    const bool ecr = FO.Ecr();
    const bool auxiliaire = FO.Auxiliaire();
    QSet<QString> sansCompte; // entry number and account label, case folded
    for (const TxEcriture& e : FP.Ecritures) {
        const Monnaie solde = e.Solde();
        if (!solde.EstNul())
            Signaler(Message("%s : l'écriture est déséquilibrée de %s.", {e.Numero, FormaterDecimales(solde, 2)}));
        for (const TxLigneEcriture& l : e.Lignes) {
            if (l.Compte.isEmpty() || l.Compte == u"?") {
                // The control character keeps number and label apart: "A1" with "2X" and "A12"
                // with "X" would otherwise give one key.
                const QString cle = (e.Numero + QChar(1) + l.CompteLib).toCaseFolded();
                if (!sansCompte.contains(cle)) {
                    sansCompte.insert(cle);
                    Signaler(Message("%s : pas de compte pour « %s ».", {e.Numero, l.CompteLib}));
                }
            } else if (l.Tiers && auxiliaire && l.CompteAux.isEmpty()) {
                Signaler(Message("%s : %s n'a pas de compte (sa fiche, onglet Comptabilité).", {e.Numero, l.CompteAuxLib}));
            } else if (ecr) {
                // The account tested is the auxiliary one when there is one, the line's own
                // otherwise.
                const QString a = CompteEcr(l.CompteAux.isEmpty() ? l.Compte : l.CompteAux);
                // The size tests come before a[0] and a[1] are read, so a shorter account is
                // reported without being indexed past its end.
                if (a.size() >= 10)
                    Signaler(Message("Le compte %s dépasse 9 caractères : le format ECR ne le porte pas (Administration ▸ "
                                     "Comptabilité, ou la fiche).",
                                     {a}));
                else if (a.size() < 2 || !(a[0] >= u'0' && a[0] <= u'9') || !(a[1] >= u'0' && a[1] <= u'9'))
                    Signaler(Message("Le compte %s ne commence pas par deux chiffres : le format ECR ne le porte pas.", {a}));
            }
        }
        if (ecr && !e.Journal.isEmpty() && !NomDeFichierEcr(e.Journal))
            Signaler(Message("Le journal %s ne fait pas un nom de fichier ECR : 5 lettres ou chiffres au plus.", {e.Journal}));
        // Counts elements, not entries: an entry carrying three provisional elements adds 3.
        for (const TxElementTransfert& el : e.Elements)
            if (el.AValider)
                ++FP.NbAValider;
    }

    QStringList uniques;
    QSet<QString> vus;
    for (const QString& m : FP.Erreurs) {
        // Messages that differ only by case count as one; the first spelling met is kept, in its
        // place.
        const QString cle = m.toCaseFolded();
        if (vus.contains(cle))
            continue;
        vus.insert(cle);
        uniques << m;
    }
    FP.Erreurs = uniques;

    for (const TxEcriture& e : FP.Ecritures) {
        int i = 0;
        // A linear search over a list keeps the journals in order of appearance; the label is that
        // of the first entry met.
        while (i < FP.Journaux.size() && FP.Journaux[i].Code != e.Journal)
            ++i;
        if (i == FP.Journaux.size()) {
            TxJournalTransfert j;
            j.Code = e.Journal;
            j.Libelle = e.JournalLib;
            FP.Journaux << j;
        }
        // Taken after the append, which can move the elements and would leave an earlier reference
        // dangling.
        TxJournalTransfert& j = FP.Journaux[i];
        ++j.NbEcritures;
        for (const TxLigneEcriture& l : e.Lignes) {
            // Lines of 120, -100 and -20 add 120 to each total.
            j.TotalDebit += l.Debit();
            j.TotalCredit += l.Credit();
        }
    }
}

} // namespace zov
