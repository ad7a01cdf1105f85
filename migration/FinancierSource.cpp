/*
 * Turns the text rows of the old financial tables into the working set shared by the whole step.
 * TxTsv walks one table and its static readers convert the texts; the free functions then fill the
 * hashes and lists of the set. xRecommencerFinancier has to run first, since it empties the set
 * and gives it the context that reading and journal notes need. LireReglements depends on the
 * customers, banks and allocation dates that LireDocumentsEtClients, LireBanques and LireLiens
 * have stored, so it runs after them.
 */
#include "migration/FinancierSource.h"

#include "core/Connexion.h"
#include "migration/Cible.h"
#include "migration/Source.h"

#include <QRegularExpression>

#include <cmath>

namespace zov {

namespace {

TxDonneesFinancier& Donnees()
{
    static TxDonneesFinancier d;
    return d;
}

// The pointer is tested at each use: a table read or a journal note reached before
// xRecommencerFinancier ends in EBloquant rather than in a null dereference.
TxContexte& Ctx()
{
    TxContexte* c = Donnees().Contexte;
    if (!c)
        throw EBloquant(QStringLiteral("financier : l'étape n'a pas de contexte de reprise"));
    return *c;
}

QString Cle(const QString& s) { return xMajuscules(s.trimmed()); }

QString JourTexte(DateHeure d) { return d.VersDate().toString(QStringLiteral("dd/MM/yyyy")); }

QVariant TexteOuNul(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }

// On failure toInt leaves 0 in valeur, not what the caller had put there, which is why DateDe sets
// its default again after a failed reading.
bool Chiffres(const QString& s, int& valeur)
{
    bool ok = false;
    valeur = s.toInt(&ok);
    return ok;
}

} // namespace

// One unit is a ten-thousandth, so 100 units make a cent. Division truncates toward zero and r
// keeps the sign of the amount, hence one branch per sign; only an exact half looks at whether q
// is odd. 26750 units give q 267 and r 50, rounded to 268; 26650 give 266 and stay there; -26750
// go to -268.
int64_t xCentimesPairs(Monnaie m)
{
    const int64_t u = m.Unites();
    int64_t q = u / 100;
    const int64_t r = u % 100;
    if (r > 50 || (r == 50 && q % 2 != 0))
        ++q;
    else if (r < -50 || (r == -50 && q % 2 != 0))
        --q;
    return q;
}

// ---------------------------------------------------------------- TxTsv

TxTsv::TxTsv(const QString& table) : FTable(table)
{
    TxContexte& c = Ctx();
    FL = c.Source.Lire(TxSource::Financier, TxRequeteAccess(table), table);
}

// Defined here because the header only declares TxLecteur: deleting it through the unique_ptr
// needs the complete type.
TxTsv::~TxTsv() = default;

// Columns are read only after a true result. Once the end is reached FL is empty, so later calls
// return false and V gives an empty text, which the typed readings turn into zero, an empty date
// or false.
bool TxTsv::Lire()
{
    if (!FL)
        return false;
    if (FPremier)
        FPremier = false;
    else if (!FL->Fin())
        FL->Suivant();
    if (FL->Fin()) {
        std::unique_ptr<TxLecteur> l = std::move(FL);
        l->Fermer();
        return false;
    }
    return true;
}

QString TxTsv::V(const QString& nom) const { return FL ? FL->TexteTsv(nom) : QString(); }

Monnaie TxTsv::Montant(const QString& nom) const { return MontantDe(V(nom)); }

int32_t TxTsv::Entier(const QString& nom) const { return EntierDe(V(nom)); }

DateHeure TxTsv::DateJ(const QString& nom) const { return DateDe(V(nom), FTable, nom); }

bool TxTsv::Vrai(const QString& nom) const { return VraiDe(V(nom)); }

Monnaie TxTsv::MontantDe(const QString& v)
{
    bool ok = false;
    const double x = v.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(x))
        return {};
    // To four places first, then to the cent with halves to even on that
    // decimal value (a binary product would misplace 2.675).
    return Monnaie::DepuisUnites(xCentimesPairs(Monnaie::DepuisDouble(x)) * 100);
}

int32_t TxTsv::EntierDe(const QString& v)
{
    bool ok = false;
    const int32_t n = v.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// Reads yyyy-MM-dd by position and ignores what follows the tenth character. A shorter text is an
// empty date. An unreadable day or month becomes 1, so "2024-xx-15" gives 15/01/2024, while an
// unreadable year becomes 1900 and so ends as an empty date.
DateHeure TxTsv::DateDe(const QString& v, const QString& table, const QString& colonne)
{
    if (v.size() < 10)
        return {};
    int jour = 1, mois = 1, annee = 1900;
    if (!Chiffres(v.mid(8, 2), jour))
        jour = 1;
    if (!Chiffres(v.mid(5, 2), mois))
        mois = 1;
    if (!Chiffres(v.left(4), annee))
        annee = 1900;
    if (annee < 1950)
        return {};
    const QDate d(annee, mois, jour);
    if (!d.isValid())
        throw EBloquant(xFormat(QStringLiteral("financier : la table %s porte dans %s la date impossible \"%s\""), {table, colonne, v}));
    return DateHeure::Depuis(d);
}

bool TxTsv::VraiDe(const QString& v)
{
    const QString t = v.trimmed();
    return t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0 || t == u"1" || t == u"-1";
}

// ---------------------------------------------------------------- working set

TxDonneesFinancier& xFinancier() { return Donnees(); }

// The context is kept by address only, so it must outlive the use of the set. Whatever was stored
// earlier is dropped, ClientsRenommes included: that map has to be filled after this call.
void xRecommencerFinancier(TxContexte& contexte)
{
    Donnees() = TxDonneesFinancier();
    Donnees().Contexte = &contexte;
    Donnees().Chrono.start();
}

void xNoterFinancier(const QString& texte) { Ctx().Rapport.Noter(QStringLiteral("  ") + texte); }

void xProgresFinancier(const QString& texte) { xNoterFinancier(texte.trimmed()); }

QString xMontantJournal(Monnaie m) { return QString::number(m.VersDouble(), 'f', 2); }

double xSecondesFinancier() { return Donnees().Chrono.isValid() ? Donnees().Chrono.elapsed() / 1000.0 : 0; }

// ---------------------------------------------------------------- reading

void LireDocumentsEtClients()
{
    TxDonneesFinancier& d = Donnees();
    TxContexte& c = Ctx();
    {
        std::unique_ptr<TxRequete> q = Connexion().Requete(QStringLiteral(
            "SELECT P.ID_PIECE, P.TYPE_PIECE, P.NUMERO, P.DATE_PIECE, P.NET_A_PAYER,  (SELECT COUNT(*) FROM TRANSFERTS_COMPTA_ELEMENTS X "
            "WHERE X.NATURE = 'VENTE' AND X.ID_ELEMENT = P.ID_PIECE)  FROM PIECES_VENTE P WHERE P.REPRISE = :R AND P.TYPE_PIECE IN "
            "('FACCLI', 'AVOCLI') ORDER BY P.ID_PIECE"));
        q->Lier(QStringLiteral("R"), TxDonneesFinancier::Marque);
        for (q->Ouvrir(); !q->Eof(); q->Suivant()) {
            TxPieceF p;
            p.Id = q->Champ(0).Entier64();
            p.TypeP = q->Champ(1).Texte().trimmed();
            p.Numero = Cle(q->Champ(2).Texte());
            p.DatePiece = DateHeure(std::floor(q->Champ(3).Date().Jours()));
            p.Net = q->Champ(4).Devise();
            if (p.TypeP == u"AVOCLI")
                p.Net = -p.Net;
            p.Compta = q->Champ(5).Entier64() > 0;
            // A number already present keeps its first document, the one with the lower id. The
            // duplicate is counted and reported as blocking, and the loop goes on to the next
            // document.
            if (d.Pieces.contains(p.Numero)) {
                ++d.NbBloquants;
                c.Rapport.Bloquer(QStringLiteral("financier : deux factures ou avoirs repris portent le numéro ") + p.Numero);
                continue;
            }
            d.Pieces.insert(p.Numero, p);
            d.OrdrePieces << p.Numero;
        }
    }
    std::unique_ptr<TxRequete> q =
        Connexion().Requete(QStringLiteral("SELECT UPPER(TRIM(CODE)), ID_TIERS FROM TIERS WHERE TYPE_TIERS = 'CLIENT'"));
    // The query trims and upper-cases these keys, as Cle does for the code that LireReglements
    // looks up. The two must stay alike, or a known customer is taken for an unknown one.
    for (q->Ouvrir(); !q->Eof(); q->Suivant())
        d.Clients.insert(q->Champ(0).Texte(), q->Champ(1).Entier());
}

void LireBanques()
{
    TxDonneesFinancier& d = Donnees();
    TxContexte& c = Ctx();
    if (!c.Source.ATable(TxSource::Financier, QStringLiteral("Journaux")))
        return;
    static const QRegularExpression blancs(QStringLiteral("\\s+"));
    TxTsv t(QStringLiteral("Journaux"));
    while (t.Lire()) {
        const QString code = xMajuscules(t.V(QStringLiteral("Code")));
        if (code.isEmpty())
            continue;
        // A bank that already has the code is reused as it stands: its columns are not updated and
        // NbBanques does not count it.
        if (xScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM BANQUES WHERE CODE = ?"), {code}) > 0) {
            d.Banques.insert(code, int32_t(xScalaireEntier(QStringLiteral("SELECT ID_BANQUE FROM BANQUES WHERE CODE = ?"), {code})));
            continue;
        }
        const QString nom = t.V(QStringLiteral("Nom"));
        std::unique_ptr<TxRequete> q = Connexion().Requete(QStringLiteral(
            "INSERT INTO BANQUES (CODE, LIBELLE, IBAN, BIC, COMPTE_COMPTABLE, JOURNAL, CAISSE, PAR_DEFAUT, ACTIF, ICS) VALUES (:C, :L, :I, :B, "
            ":CP, :J, :CA, FALSE, TRUE, :ICS) RETURNING ID_BANQUE"));
        q->Lier(QStringLiteral("C"), code.left(20));
        q->Lier(QStringLiteral("L"), (nom.isEmpty() ? code : nom).left(60));
        q->Lier(QStringLiteral("I"), TexteOuNul(t.V(QStringLiteral("IBAN")).remove(blancs).left(34)));
        q->Lier(QStringLiteral("B"), TexteOuNul(t.V(QStringLiteral("BIC")).left(11)));
        q->Lier(QStringLiteral("CP"), TexteOuNul(t.V(QStringLiteral("Cmpt")).left(20)));
        q->Lier(QStringLiteral("J"), code.left(20));
        q->Lier(QStringLiteral("CA"), t.Vrai(QStringLiteral("FlCaisse")));
        q->Lier(QStringLiteral("ICS"), TexteOuNul(t.V(QStringLiteral("ICS")).left(35)));
        if (q->Ouvrir())
            d.Banques.insert(code, q->Champ(0).Entier());
        ++d.NbBanques;
    }
}

void LireLiens()
{
    TxDonneesFinancier& d = Donnees();
    TxTsv t(QStringLiteral("Lien"));
    // Keeps the latest date for each number, since one due date or payment can appear in several
    // links: 05/03 then 02/03 leaves 05/03.
    const auto garder = [](QHash<int32_t, DateHeure>& h, int32_t n, DateHeure date) {
        auto it = h.find(n);
        if (it == h.end())
            h.insert(n, date);
        else if (date > *it)
            *it = date;
    };
    while (t.Lire()) {
        const DateHeure point = t.DateJ(QStringLiteral("DatePoint"));
        garder(d.PointEcheance, t.Entier(QStringLiteral("NumEch")), point);
        garder(d.PointReglement, t.Entier(QStringLiteral("NumRgl")), point);
    }
}

void LireEcheances()
{
    TxDonneesFinancier& d = Donnees();
    TxTsv t(QStringLiteral("Echeance"));
    while (t.Lire()) {
        TxEchA e;
        e.NumEch = t.Entier(QStringLiteral("NumEch"));
        e.DateE = t.DateJ(QStringLiteral("DateE"));
        e.Montant = t.Montant(QStringLiteral("MontantDev"));
        e.Solde = t.Montant(QStringLiteral("MontantSolde"));
        const QString cle = xMajuscules(t.V(QStringLiteral("RefDoc")));
        // Customer rows are kept even with nothing left to pay, so a group holds the whole
        // schedule of its document. Rows of another type are not carried over; those with a
        // balance are counted, totalled and noted.
        if (t.V(QStringLiteral("TypeTiers")) == u"C") {
            d.Groupes[cle].append(e);
            continue;
        }
        if (e.Solde.EstNul())
            continue;
        ++d.NbEchFournisseur;
        d.TotalEchFournisseur += e.Solde;
        xNoterFinancier(xFormat(QStringLiteral("NONREPR  échéance fournisseur due : %s, %s (question 3)"), {cle, xMontantJournal(e.Solde)}));
    }
}

void LireReglements()
{
    TxDonneesFinancier& d = Donnees();
    TxTsv t(QStringLiteral("Reglement"));
    while (t.Lire()) {
        if (t.V(QStringLiteral("TypeTiers")) != u"C")
            continue;
        const int32_t num = t.Entier(QStringLiteral("NumRgl"));
        const QString n = QString::number(num);
        const Monnaie montant = t.Montant(QStringLiteral("MontantDev"));
        // What the payment has not yet allocated: 500.00 with 380.00 allocated leaves 120.00. A
        // negative rest is dropped before the credit note test, so it cannot reduce the Reste of a
        // document.
        const Monnaie reste = montant - t.Montant(QStringLiteral("MontantPointe"));
        if (reste < Monnaie()) {
            ++d.NbSurLettres;
            xNoterFinancier(
                xFormat(QStringLiteral("AVERT    règlement %d lettré au-delà de son montant (%s) : rien à reprendre"), {n, xMontantJournal(reste)}));
            continue;
        }
        // Must come before the test for a null rest: a fully allocated credit note still counts in
        // Nb and still brings its allocation date. Several rows of one document add up.
        if (t.Vrai(QStringLiteral("FlAvoir"))) {
            TxAvoirA& a = d.Avoirs[xMajuscules(t.V(QStringLiteral("RefDoc")))];
            a.Reste += reste;
            ++a.Nb;
            const DateHeure point = d.PointReglement.value(num);
            if (point > a.DatePoint)
                a.DatePoint = point;
            continue;
        }
        if (reste.EstNul())
            continue;
        if (t.Vrai(QStringLiteral("FlImpaye"))) {
            ++d.NbImpayes;
            xNoterFinancier(xFormat(QStringLiteral("NONREPR  règlement %d impayé, reste non lettré %s : pas un crédit"), {n, xMontantJournal(reste)}));
            continue;
        }
        DateHeure date = t.DateJ(QStringLiteral("DateR"));
        if (date.EstVide())
            date = t.DateJ(QStringLiteral("DateE"));
        if (date.EstVide())
            date = t.DateJ(QStringLiteral("DateA"));
        if (date.EstVide()) {
            ++d.NbSansDate;
            xNoterFinancier(xFormat(QStringLiteral("NONREPR  règlement %d sans date (règlement, échéance, saisie) : crédit de %s non repris"),
                                    {n, xMontantJournal(reste)}));
            continue;
        }
        const QString code = t.V(QStringLiteral("Code"));
        // Renamed customers come first and are sought by the spelling as written; through Cle
        // alone, two codes that differ only by case would lead to the same customer. An unknown
        // code gives 0, and no credit is made.
        const int32_t client = d.ClientsRenommes.value(code.trimmed(), d.Clients.value(Cle(code), 0));
        if (client == 0) {
            ++d.NbClientAbsent;
            xNoterFinancier(xFormat(QStringLiteral("NONREPR  règlement %d, client %s inconnu de Zov : crédit de %s non repris"),
                                    {n, code, xMontantJournal(reste)}));
            continue;
        }
        TxOp op;
        op.Sorte = TxSorteOp::oCredit;
        op.Date = date;
        // Padded with zeros to ten digits, so that sorting the keys as text follows the payment
        // numbers: 42 becomes R0000000042 and comes before R0000000117.
        op.Cle = QStringLiteral("R") + QStringLiteral("%1").arg(num, 10, 10, QLatin1Char('0'));
        op.IdTiers = client;
        op.Montant = reste;
        op.Reference = t.V(QStringLiteral("Cheque")).left(60);
        op.Note = xFormat(QStringLiteral("Reprise %s : reglement %d du %s de %s (mode %s), reste non lettre %s"),
                          {TxDonneesFinancier::Ancien, n, JourTexte(date), xMontantJournal(montant), t.V(QStringLiteral("ModeP")),
                           xMontantJournal(reste)})
                      .left(250);
        // 0 when the journal matches no bank stored by LireBanques; the credit is kept all the
        // same.
        op.IdBanque = d.Banques.value(xMajuscules(t.V(QStringLiteral("Journal"))), 0);
        op.Transfere = t.Vrai(QStringLiteral("FlTransfert"));
        d.Ops << op;
    }
}

} // namespace zov
