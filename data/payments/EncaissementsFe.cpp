/*
 * Works out which customer payments can be declared as received on an invoice's electronic file,
 * records each declaration in FE_ENCAISSEMENTS and sends those that go through the platform.
 * Allocations are read from the database, put in a fixed order, then turned into declarations that
 * carry either a file and an amount or the reason there is nothing to declare. Declaring computes
 * the part again under a lock on the file and stores it; sending comes after, in a separate step,
 * so that a failed send leaves a pending row to try again. What remains on a file comes from its
 * statuses, its invoice and the rows already declared, or partly from the installed port.
 */
#include "data/payments/EncaissementsFe.h"

#include "core/Connexion.h"
#include "core/ErreursBase.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/ValeursSql.h"
#include "data/payments/Financier.h"
#include "data/payments/Reglements.h"
#include "data/payments/TvaEncaissements.h"
#include "data/reference/AdresseFacturation.h"
#include "data/reference/Societe.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace zov {

namespace {

QVariant Id64(qint64 id) { return QVariant::fromValue<qlonglong>(id); }

// Firebird 3 takes at most 1,500 values in an IN list.
constexpr int TailleLot = 1000;

// The one port shared by the whole process, built at the first call. Until DefinirPort replaces
// it, it is a default port, so its functions are tested before use.
TxPortPlateforme& PortInstalle()
{
    static TxPortPlateforme port;
    return port;
}

// Ids are written into the SQL as digits, since the length of the list varies. The last lot is
// shorter: with 2,500 ids and a start at 2,000, the loop stops after 500. The callers start a lot
// only below the size of `ids`, so the text is never an empty IN list.
QString ListeIds(const QVector<qint64>& ids, qsizetype debut, qsizetype n)
{
    QStringList t;
    for (qsizetype i = debut; i < debut + n && i < ids.size(); ++i)
        t.push_back(QString::number(ids[i]));
    return t.join(u',');
}

// Relies on the alias T: a query that embeds it must join TIERS under that name. The customer's
// code stands in when the address expression is null.
const QString SqlNomClient =
    QStringLiteral("COALESCE(") + SqlAdresseFacturation(QStringLiteral("T.ID_TIERS")) + QStringLiteral(", T.CODE)");

// One allocation read from the database.
struct TxPart {
    qint64 IdAffectation = 0;
    qint64 IdReglement = 0;
    DateHeure DateReglement;
    qint64 IdPiece = 0;
    qint64 IdEcheance = 0;
    Monnaie Pose;
    // Sum of the FE_ENCAISSEMENTS rows for the same payment and due date, whatever their state: a
    // row still waiting to be sent already counts as declared.
    Monnaie Deja;
    QString NumeroReglement;
    QString NumeroPiece;
    QString Client;
    QString Nature;
    bool Supprime = false;
    // True when another payment names this one in its ID_ANNULE.
    bool Annule = false;
};

// `filtre` is raw SQL written against the aliases AF, R, E, P and T. It is set between parentheses
// so that an OR inside it cannot get round the fixed conditions: invoices and deposit invoices
// only, with a positive allocation. Deleted and cancelled payments are read too, because the
// caller may want the reason they are not declared.
QVector<TxPart> LireParts(const QString& filtre)
{
    QVector<TxPart> r;
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT AF.ID_AFFECTATION, AF.ID_REGLEMENT, AF.ID_ECHEANCE, AF.MONTANT, R.DATE_REGLEMENT, R.NUMERO AS NUMERO_REGLEMENT, "
        "R.NATURE, R.SUPPRIME_LE, E.ID_PIECE, P.NUMERO AS NUMERO_PIECE, %1 AS NOM_CLIENT, "
        "(SELECT COALESCE(SUM(F.MONTANT), 0) FROM FE_ENCAISSEMENTS F WHERE F.ID_REGLEMENT = AF.ID_REGLEMENT "
        "AND F.ID_ECHEANCE = AF.ID_ECHEANCE) AS DEJA, "
        "(SELECT COUNT(*) FROM REGLEMENTS_CLIENTS X WHERE X.ID_ANNULE = R.ID_REGLEMENT) AS ANNULANTS "
        "FROM REGLEMENTS_CLIENTS_AFFECTATIONS AF "
        "JOIN REGLEMENTS_CLIENTS R ON R.ID_REGLEMENT = AF.ID_REGLEMENT "
        "JOIN PIECES_VENTE_ECHEANCES E ON E.ID_ECHEANCE = AF.ID_ECHEANCE "
        "JOIN PIECES_VENTE P ON P.ID_PIECE = E.ID_PIECE "
        "JOIN TIERS T ON T.ID_TIERS = R.ID_TIERS "
        "WHERE P.TYPE_PIECE IN ('FACCLI', 'ACOCLI') AND AF.MONTANT > 0 AND (%2)")
                                     .arg(SqlNomClient, filtre));
    for (bool ok = q->Ouvrir(); ok; ok = q->Suivant()) {
        TxPart p;
        p.IdAffectation = q->Champ("ID_AFFECTATION").Entier64();
        p.IdReglement = q->Champ("ID_REGLEMENT").Entier64();
        p.IdEcheance = q->Champ("ID_ECHEANCE").Entier64();
        p.Pose = q->Champ("MONTANT").Devise();
        p.DateReglement = q->Champ("DATE_REGLEMENT").Date().SansHeure();
        p.NumeroReglement = Rogner(q->Champ("NUMERO_REGLEMENT").Texte());
        p.Nature = Rogner(q->Champ("NATURE").Texte());
        p.Supprime = !q->Champ("SUPPRIME_LE").EstNull();
        p.IdPiece = q->Champ("ID_PIECE").Entier64();
        p.NumeroPiece = Rogner(q->Champ("NUMERO_PIECE").Texte());
        p.Client = Rogner(q->Champ("NOM_CLIENT").Texte());
        p.Deja = q->Champ("DEJA").Devise();
        p.Annule = q->Champ("ANNULANTS").Entier() > 0;
        r.push_back(p);
    }
    return r;
}

// By payment date, payment, allocation: the order in which parts consume
// what remains on a file.
QVector<TxPart> Ordonner(QVector<TxPart> r)
{
    // Dates carry no time here, so payments of the same day are common and the ids settle their
    // order. The order must not vary between calls: when a file has too little left for all its
    // parts, the first ones take it.
    std::stable_sort(r.begin(), r.end(), [](const TxPart& a, const TxPart& b) {
        if (a.DateReglement != b.DateReglement)
            return a.DateReglement < b.DateReglement;
        if (a.IdReglement != b.IdReglement)
            return a.IdReglement < b.IdReglement;
        return a.IdAffectation < b.IdAffectation;
    });
    return r;
}

// The parts whose payment is one of `ids`, read lot by lot.
QVector<TxPart> PartsDesIds(const QVector<qint64>& ids)
{
    QVector<TxPart> r;
    for (qsizetype i = 0; i < ids.size(); i += TailleLot)
        r += LireParts(QStringLiteral("AF.ID_REGLEMENT IN (%1)").arg(ListeIds(ids, i, TailleLot)));
    // Sorted once all the lots are joined: sorting each lot alone would let a late payment of the
    // first lot come before an early one of the second.
    return Ordonner(r);
}

// When the company's record cannot be read, the answer is true, the side on which nothing gets
// declared.
bool OptionDebits()
{
    try {
        return TxSocieteDal::Lire().OptionDebits;
    } catch (const std::exception&) {
        return true;
    }
}

Monnaie Somme(const QString& sql, const QVariantList& v) { return Connexion().ScalaireDevise(sql, v, Monnaie()); }

// What remains declarable on a file: the amount due less the larger of what
// the platform knows as received and what is already declared here.
Monnaie ResteDeclarable(int32_t idFlux)
{
    const Monnaie reste = TxFluxFactures::ResteAEncaisser(idFlux);
    if (reste <= Monnaie())
        return Monnaie();
    const Monnaie statuts =
        Somme(QStringLiteral("SELECT COALESCE(SUM(MONTANT), 0) FROM FE_STATUTS WHERE ID_FLUX = ? AND CODE = 212"), {idFlux});
    const Monnaie declare =
        Somme(QStringLiteral("SELECT COALESCE(SUM(MONTANT), 0) FROM FE_ENCAISSEMENTS WHERE ID_FLUX = ?"), {idFlux});
    // The 212 statuses and the declared rows can describe the same money (a declaration on a file
    // deposited by hand writes both), so only the larger is deducted, not their sum. With 1,000
    // due, 300 in statuses and 500 declared: 700 + 300 - 500 = 500. With 200 declared instead, the
    // result is 800, brought back to 700 by the cap below.
    Monnaie r = reste + statuts - declare;
    if (r > reste)
        r = reste;
    return r < Monnaie() ? Monnaie() : r;
}

// Either `Motif` says why the invoice's payments cannot be declared, or it is empty and `Flux` is
// the file to declare them on. `Flux` stays at its default whenever there is a reason.
struct TxVerdictPiece {
    QString Motif;
    TxFluxFacture Flux;
};

TxVerdictPiece VerdictPiece(const TxPart& p)
{
    TxVerdictPiece v;
    // Only the latest file sent out for the invoice counts, so a new deposit replaces the verdict
    // of a rejected one. Rejection is tested before the deposit, to give a rejected file its own
    // reason rather than let it pass as sent. The search for services comes last and is made only
    // for a deposited file.
    const TxFluxFacture f = TxFluxFactures::Dernier(p.IdPiece);
    if (f.Id == 0)
        v.Motif = Format(Traduire(QStringLiteral("La facture %s n'est pas encore déposée : son encaissement se déclarera après.")),
                         {p.NumeroPiece});
    else if (f.EstRejete())
        v.Motif = Format(Traduire(QStringLiteral("La facture %s a été refusée par la plateforme : son encaissement se déclarera quand "
                                                 "elle sera déposée à nouveau.")),
                         {p.NumeroPiece});
    else if (!f.EstEnvoye() && !f.EstDeposeALaMain())
        v.Motif = Format(Traduire(QStringLiteral("La facture %s n'est pas encore déposée : son encaissement se déclarera après.")),
                         {p.NumeroPiece});
    else if (!TxEncaissementsFe::PorteDesServices(p.IdPiece))
        v.Motif = Format(Traduire(QStringLiteral("La facture %s ne porte que des marchandises : la TVA est due à la livraison, rien à "
                                                 "déclarer.")),
                         {p.NumeroPiece});
    else
        v.Flux = f;
    return v;
}

// With `toutes`, every part comes back, those not declarable with their reason in `Motif`; without
// it, only those that can be declared. `parts` must already be in the order of Ordonner, since
// each part takes its share of the file before the next one is looked at.
QVector<TxDeclarationEncaissement> PartsDesReglements(const QVector<TxPart>& parts, bool toutes)
{
    QVector<TxDeclarationEncaissement> r;
    const bool debits = OptionDebits();
    if (debits && !toutes)
        return r;
    const DateHeure aujourdhui = DateHeure::Aujourdhui();
    // Both tables live for one call. `pieces` spares a new verdict for each part of the same
    // invoice; `restes` is more than a cache, as it holds what the earlier parts have left on each
    // file.
    QHash<qint64, TxVerdictPiece> pieces;
    QHash<int32_t, Monnaie> restes;
    for (const TxPart& p : parts) {
        TxDeclarationEncaissement d;
        d.IdPiece = p.IdPiece;
        d.IdReglement = p.IdReglement;
        d.IdEcheance = p.IdEcheance;
        d.NumeroReglement = p.NumeroReglement;
        d.NumeroPiece = p.NumeroPiece;
        d.Client = p.Client;
        // A payment dated in the future is declared at today's date, because ControlerEncaissement
        // refuses a later one.
        d.DateReglement = p.DateReglement > aujourdhui ? aujourdhui : p.DateReglement;
        d.Montant = p.Pose - p.Deja;
        // The first reason that fits wins. What the payment is comes first, then whether it still
        // stands, then the dossier's VAT option, and last whether anything is left to declare on
        // it.
        if (p.Nature == u"ECART")
            d.Motif = Traduire(QStringLiteral("Un écart de règlement n'est pas de l'argent reçu : rien à déclarer."));
        else if (p.Nature == u"REPRISE")
            d.Motif = Traduire(QStringLiteral("Un règlement repris de l'ancien logiciel ne se déclare pas."));
        else if (p.Nature == u"COMPENSATION")
            d.Motif = Traduire(QStringLiteral("Une compensation pose un avoir sur la facture, sans argent : rien à déclarer."));
        else if (p.Supprime)
            d.Motif = Format(Traduire(QStringLiteral("Le règlement %s est supprimé : rien à déclarer.")), {p.NumeroReglement});
        else if (p.Annule)
            d.Motif = Format(Traduire(QStringLiteral("Le règlement %s est annulé : rien à déclarer.")), {p.NumeroReglement});
        else if (debits)
            d.Motif = Traduire(QStringLiteral("Le dossier a opté pour la TVA sur les débits : aucun encaissement ne se déclare."));
        else if (d.Montant <= Monnaie()) {
            // The difference is zero or less here, so the entry takes back the whole allocation,
            // to show the amount concerned.
            d.Montant = p.Pose;
            d.Motif = Traduire(QStringLiteral("Déjà déclaré à la plateforme."));
        }
        if (d.Motif.isEmpty()) {
            auto it = pieces.find(p.IdPiece);
            if (it == pieces.end())
                it = pieces.insert(p.IdPiece, VerdictPiece(p));
            if (!it->Motif.isEmpty()) {
                d.Motif = it->Motif;
            } else {
                d.IdFlux = it->Flux.Id;
                // Decides the route in Declarer: a file sent to the platform has its receipt sent
                // there too, while one deposited by hand only gets a status recorded in the
                // dossier.
                d.ParApi = it->Flux.EstEnvoye();
                auto reste = restes.find(d.IdFlux);
                if (reste == restes.end())
                    reste = restes.insert(d.IdFlux, ResteDeclarable(d.IdFlux));
                // With 100 left on the file and parts of 80 and 50, the first keeps 80 and the
                // second is cut to 20. A third part on that file finds nothing left and gets a
                // reason instead.
                const Monnaie part = std::min(d.Montant, *reste);
                if (part > Monnaie()) {
                    *reste -= part;
                    d.Montant = part;
                } else {
                    d.Motif = Format(Traduire(QStringLiteral("La facture %s est déjà déclarée encaissée en entier.")), {p.NumeroPiece});
                }
            }
        }
        if (toutes || d.Motif.isEmpty())
            r.push_back(d);
    }
    return r;
}

// How one attempt to send ended: accepted; kept for another try after an error; refused by the
// platform, its row deleted; or left alone, because the row is no longer pending or another
// workstation holds it.
enum class TxIssueDeclarationFe { Recu, Attente, Refuse, Ailleurs };

// Sends one pending declaration while holding its row, so that two
// workstations never send it twice. The row becomes ENVOYE, keeps its error
// for another try, or goes away when the platform refused it.
TxIssueDeclarationFe EnvoyerLigne(qint64 idLigne, QString& message)
{
    // This stays the answer when the update below touches no row, that is when the line was sent
    // or deleted in the meantime.
    TxIssueDeclarationFe issue = TxIssueDeclarationFe::Ailleurs;
    try {
        Connexion().DansTransaction([&] {
            // Setting ETAT to itself changes no data, but it takes the write lock on the row until
            // the transaction ends. The test on ETAT in the same statement makes a row that is no
            // longer pending count as zero, so it is not sent again.
            if (Connexion().Executer(QStringLiteral("UPDATE FE_ENCAISSEMENTS SET ETAT = ETAT WHERE ID_ENCAISSEMENT = ? AND ETAT = 'A_ENVOYER'"),
                                     {Id64(idLigne)})
                == 0)
                return;
            auto q = Connexion().Requete(
                QStringLiteral("SELECT ID_FLUX, MONTANT, DATE_REGLEMENT FROM FE_ENCAISSEMENTS WHERE ID_ENCAISSEMENT = ?"));
            q->LierPositions({Id64(idLigne)});
            q->Ouvrir();
            const TxFluxFacture flux = TxFluxFactures::Lire(q->Champ(0).Entier());
            const Monnaie montant = q->Champ(1).Devise();
            const DateHeure date = q->Champ(2).Date().SansHeure();
            q->Fermer();
            try {
                // Thrown inside the inner try so that a missing client ends as a line kept for
                // later, like any failed send. The sentence starts in lower case because Declarer
                // puts it between parentheses in its notice.
                if (!TxFluxFactures::Port().Encaisser)
                    throw EZov(Traduire(QStringLiteral("aucun client de la plateforme n'est installé")));
                // The call goes out while the transaction is open: the lock on the row must last
                // until the outcome is written, or a second workstation could send the same line
                // meanwhile.
                TxFluxFactures::Port().Encaisser(flux, montant, date);
                issue = TxIssueDeclarationFe::Recu;
            } catch (const ERefusPlateforme& e) {
                issue = TxIssueDeclarationFe::Refuse;
                message = e.Message();
            } catch (const std::exception& e) {
                // Kept with the line and shown in its list: the French sentence.
                issue = TxIssueDeclarationFe::Attente;
                message = TxConnexion::TraduireErreurOuMessage(e);
            }
            // Deleting a refused row frees its amount: neither DEJA in LireParts nor
            // ResteDeclarable counts it any more, so the payment can be declared again. A line
            // that failed otherwise keeps ETAT = 'A_ENVOYER', which is what Renvoyer looks for.
            if (issue == TxIssueDeclarationFe::Recu)
                Connexion().Executer(QStringLiteral("UPDATE FE_ENCAISSEMENTS SET ETAT = 'ENVOYE', ENVOYE_LE = CURRENT_TIMESTAMP, "
                                                    "ERREUR = NULL WHERE ID_ENCAISSEMENT = ?"),
                                     {Id64(idLigne)});
            else if (issue == TxIssueDeclarationFe::Refuse)
                Connexion().Executer(QStringLiteral("DELETE FROM FE_ENCAISSEMENTS WHERE ID_ENCAISSEMENT = ?"), {Id64(idLigne)});
            else
                Connexion().Executer(QStringLiteral("UPDATE FE_ENCAISSEMENTS SET ERREUR = ? WHERE ID_ENCAISSEMENT = ?"),
                                     {message.left(1000), Id64(idLigne)});
        });
    } catch (const EZov&) {
        throw;
    } catch (const std::exception& e) {
        // Another workstation is sending it right now.
        if (EstConflitVerrou(e) || EstInterblocage(e))
            return TxIssueDeclarationFe::Ailleurs;
        throw;
    }
    return issue;
}

} // namespace

// Two sources can tell of a rejection: the numeric status, or the state text given by the
// platform, compared with its exact case. Status 210, which LibelleStatut also words as a refusal,
// does not count here.
bool TxFluxFacture::EstRejete() const
{
    const QString etat = EtatPlateforme.trimmed();
    return Statut == 213 || Statut == 501 || etat == u"api:invalid" || etat == u"api:rejected" || etat == u"afnor:Error";
}

// Both conditions are needed: a file marked MANUEL without a deposit date is still waiting to be
// deposited.
bool TxFluxFacture::EstDeposeALaMain() const
{
    return Plateforme.trimmed().compare(QLatin1String("MANUEL"), Qt::CaseInsensitive) == 0 && !DeposeLe.EstVide();
}

void TxFluxFactures::DefinirPort(const TxPortPlateforme& port) { PortInstalle() = port; }

const TxPortPlateforme& TxFluxFactures::Port() { return PortInstalle(); }

namespace {

// FluxCourant reads these columns by position, so a column added or moved here must be moved there
// too. The text ends with a space because the callers append their WHERE straight to it.
const QString SqlFlux = QStringLiteral(
    "SELECT ID_FLUX, ID_PIECE, NUMERO_FACTURE, TYPE_CODE, FORMAT, NOM_FICHIER, TAILLE, EMPREINTE, TOTAL_TTC, PLATEFORME, "
    "ID_PLATEFORME, CREE_LE, DEPOSE_LE, STATUT, STATUT_LE, ETAT_PLATEFORME FROM FE_FLUX ");

TxFluxFacture FluxCourant(const TxRequete& q)
{
    TxFluxFacture f;
    f.Id = q.Champ(0).Entier();
    f.IdPiece = q.Champ(1).Entier64();
    f.Numero = Rogner(q.Champ(2).Texte());
    f.TypeCode = Rogner(q.Champ(3).Texte());
    f.Format = Rogner(q.Champ(4).Texte());
    f.NomFichier = Rogner(q.Champ(5).Texte());
    f.Taille = q.Champ(6).Entier();
    f.Empreinte = Rogner(q.Champ(7).Texte());
    f.TotalTtc = q.Champ(8).Devise();
    f.Plateforme = Rogner(q.Champ(9).Texte());
    f.IdPlateforme = Rogner(q.Champ(10).Texte());
    f.CreeLe = q.Champ(11).Date();
    f.DeposeLe = q.Champ(12).Date();
    f.Statut = q.Champ(13).Entier();
    f.StatutLe = q.Champ(14).Date();
    f.EtatPlateforme = Rogner(q.Champ(15).Texte());
    return f;
}

// Adds to `f.Statuts` without clearing it, so `f` must come fresh from FluxCourant. Statuses of
// the same date are told apart by their id, the first recorded coming first.
void LireStatuts(TxFluxFacture& f)
{
    auto q = Connexion().RequeteGardee(QStringLiteral("SELECT ID_STATUT, CODE, DATE_STATUT, MOTIF, MONTANT, SOURCE, CODE_PLATEFORME, "
                                                " TEXTE_PLATEFORME FROM FE_STATUTS WHERE ID_FLUX = :F ORDER BY DATE_STATUT, ID_STATUT"));
    q->Lier(QStringLiteral("F"), f.Id);
    for (bool l = q->Ouvrir(); l && !q->Eof(); l = q->Suivant()) {
        TxStatutFacture s;
        s.Id = q->Champ(0).Entier64();
        s.Code = q->Champ(1).Entier();
        s.Date = q->Champ(2).Date();
        s.Motif = Rogner(q->Champ(3).Texte());
        s.Montant = q->Champ(4).Devise();
        s.Source = Rogner(q->Champ(5).Texte());
        s.CodePlateforme = Rogner(q->Champ(6).Texte());
        s.TextePlateforme = Rogner(q->Champ(7).Texte());
        f.Statuts << s;
    }
}

} // namespace

// An unknown id gives a default file whose Id is 0; callers test that rather than expect an
// exception.
TxFluxFacture TxFluxFactures::Lire(int32_t idFlux)
{
    TxFluxFacture f;
    auto q = Connexion().RequeteGardee(SqlFlux + QStringLiteral("WHERE ID_FLUX = :F"));
    q->Lier(QStringLiteral("F"), idFlux);
    if (!q->Ouvrir())
        return f;
    f = FluxCourant(*q);
    q->Fermer();
    LireStatuts(f);
    return f;
}

QVector<TxFluxFacture> TxFluxFactures::DuDocument(qint64 idPiece)
{
    QVector<TxFluxFacture> r;
    // The order by id is what lets Dernier take the last element as the newest file. The + 0 turns
    // the sort key into an expression, which keeps Firebird from using an index on ID_FLUX for the
    // order.
    auto q = Connexion().RequeteGardee(SqlFlux + QStringLiteral("WHERE ID_PIECE = :P AND SENS = 'EMIS' ORDER BY ID_FLUX + 0"));
    q->Lier(QStringLiteral("P"), Id64(idPiece));
    for (bool l = q->Ouvrir(); l && !q->Eof(); l = q->Suivant())
        r << FluxCourant(*q);
    q->Fermer();
    // The statuses are read after the list is complete and its query closed, so that the two reads
    // never overlap.
    for (TxFluxFacture& f : r)
        LireStatuts(f);
    return r;
}

TxFluxFacture TxFluxFactures::Dernier(qint64 idPiece)
{
    const QVector<TxFluxFacture> tous = DuDocument(idPiece);
    return tous.isEmpty() ? TxFluxFacture() : tous.last();
}

// An unknown code gives an empty text, which AjouterStatut takes as the sign to refuse it.
// InsererStatut does not ask for a label and so accepts codes missing from this list.
QString TxFluxFactures::LibelleStatut(int32_t code)
{
    const char* t = nullptr;
    switch (code) {
    case 200: t = "Déposée"; break;
    case 201: t = "Émise par la plateforme"; break;
    case 202: t = "Reçue par la plateforme"; break;
    case 203: t = "Mise à disposition"; break;
    case 204: t = "Prise en charge"; break;
    case 205: t = "Approuvée"; break;
    case 206: t = "Approuvée partiellement"; break;
    case 207: t = "En litige"; break;
    case 208: t = "Suspendue"; break;
    case 209: t = "Complétée"; break;
    case 210: t = "Refusée"; break;
    case 211: t = "Paiement transmis"; break;
    case 212: t = "Encaissée"; break;
    case 213: t = "Rejetée"; break;
    case 501: t = "Irrecevable"; break;
    default: return {};
    }
    return Traduire(QString::fromUtf8(t));
}

// An installed port that offers this function replaces the whole computation below, and its answer
// is returned as it is, without the floor at zero.
Monnaie TxFluxFactures::ResteAEncaisser(int32_t idFlux)
{
    if (Port().ResteAEncaisser)
        return Port().ResteAEncaisser(idFlux);
    // A 212 status without an amount means the invoice was received in full, so nothing remains,
    // whatever the other statuses add up to.
    if (Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM FE_STATUTS WHERE ID_FLUX = ? AND CODE = 212 AND MONTANT IS NULL"),
                                   {idFlux}, 0)
        > 0)
        return Monnaie();
    const Monnaie du = Somme(QStringLiteral("SELECT COALESCE(P.NET_A_PAYER, 0) FROM FE_FLUX F JOIN PIECES_VENTE P ON P.ID_PIECE = F.ID_PIECE "
                                            "WHERE F.ID_FLUX = ?"),
                             {idFlux});
    const Monnaie recu =
        Somme(QStringLiteral("SELECT COALESCE(SUM(MONTANT), 0) FROM FE_STATUTS WHERE ID_FLUX = ? AND CODE = 212"), {idFlux});
    // With 1,200 to pay and 212 statuses of 500 and 300, 400 remains. Statuses above the amount
    // due give zero, never a negative remainder.
    const Monnaie r = du - recu;
    return r < Monnaie() ? Monnaie() : r;
}

// Throws at the first rule broken and changes nothing. It is only for files sent to the platform;
// a file deposited by hand goes through AjouterStatut instead.
void TxFluxFactures::ControlerEncaissement(int32_t idFlux, Monnaie montant, DateHeure date)
{
    const TxFluxFacture f = Lire(idFlux);
    if (f.Id == 0 || !f.EstEnvoye())
        throw EZov(Traduire(QStringLiteral("Cette facture n'a pas été remise à la plateforme : son encaissement se saisit ici.")));
    auto q = Connexion().Requete(QStringLiteral("SELECT TYPE_PIECE, NUMERO FROM PIECES_VENTE WHERE ID_PIECE = ?"));
    q->LierPositions({Id64(f.IdPiece)});
    QString type;
    QString numero;
    if (q->Ouvrir()) {
        type = Rogner(q->Champ(0).Texte());
        numero = Rogner(q->Champ(1).Texte());
    }
    if (type == u"AVOCLI" || type == u"AVACLI")
        throw EZov(Traduire(QStringLiteral("Un avoir ne s'encaisse pas : l'encaissement se déclare sur la facture.")));
    if (montant <= Monnaie())
        throw EZov(Traduire(QStringLiteral("Le montant encaissé est demandé.")));
    // Only the day is compared, so a payment made today passes whatever its time.
    if (date.SansHeure() > DateHeure::Aujourdhui())
        throw EZov(Traduire(QStringLiteral("La date du paiement ne peut pas être dans le futur.")));
    // An amount equal to the remainder passes. What Declarer brings here is already capped by
    // ResteDeclarable, which never exceeds this remainder.
    const Monnaie reste = ResteAEncaisser(idFlux);
    if (montant > reste)
        throw EZov(Format(Traduire(QStringLiteral("%s dépasse ce qui reste à encaisser sur la facture %s : %s.")),
                          {MontantEnTexte(montant), numero, MontantEnTexte(reste)}));
}

// Sends at once and writes no row of its own in FE_ENCAISSEMENTS: when the send fails, the error
// goes to the caller and no pending line is left for Renvoyer.
void TxFluxFactures::EncaisserSurPlateforme(int32_t idFlux, Monnaie montant, DateHeure date)
{
    ControlerEncaissement(idFlux, montant, date);
    if (!Port().Encaisser)
        throw EZov(Traduire(QStringLiteral("Aucun client de la plateforme n'est installé : l'encaissement ne peut pas partir.")));
    Port().Encaisser(Lire(idFlux), montant, date.SansHeure());
}

// Writes the status without checking its content, unlike AjouterStatut. A code of zero or less is
// stored as null, the texts are cut to fixed lengths, and an amount is kept only for code 212. A
// 212 given with a zero amount is therefore stored with a null one, which ResteAEncaisser reads as
// received in full.
void TxFluxFactures::InsererStatut(int32_t idFlux, int32_t code, DateHeure date, const QString& motif, Monnaie montant,
                                   const QString& source, const QString& codePlateforme, const QString& textePlateforme,
                                   const QString& idEvenement)
{
    TxConnexion& c = Connexion();
    // An empty date means now. It is worked out once, so the status and the invoice's deposit date
    // get the same value.
    const QVariant quand = date.EstVide() ? QVariant(QDateTime::currentDateTime()) : QVariant(date.VersDateHeure());
    c.DansTransaction([&] {
        c.Executer(QStringLiteral("INSERT INTO FE_STATUTS (ID_FLUX, CODE, DATE_STATUT, MOTIF, MONTANT, SOURCE, CODE_PLATEFORME, "
                                  "TEXTE_PLATEFORME, ID_EVENEMENT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {idFlux, code > 0 ? QVariant(code) : QVariant(), quand, TexteOuNull(Rogner(motif).left(500)),
                    code == 212 && !montant.EstNul() ? QVariant::fromValue(montant) : QVariant(), TexteOuNull(source),
                    TexteOuNull(codePlateforme.left(40)), TexteOuNull(textePlateforme.left(500)),
                    TexteOuNull(idEvenement.left(120))});
        // The first « Déposée » status dates the invoice; a later one finds DEPOSEE_LE filled and
        // leaves it, along with the row's version. Being in the same transaction, the status and
        // the date are stored together or not at all.
        if (code == 200)
            c.Executer(QStringLiteral("UPDATE PIECES_VENTE SET DEPOSEE_LE = ?, MODIFIE_LE = CURRENT_TIMESTAMP, VERSION_LIGNE = VERSION_LIGNE + 1 "
                                      "WHERE ID_PIECE = (SELECT ID_PIECE FROM FE_FLUX WHERE ID_FLUX = ?) AND DEPOSEE_LE IS NULL"),
                       {quand, idFlux});
    });
}

void TxFluxFactures::AjouterStatut(int32_t idFlux, int32_t code, DateHeure date, const QString& motif, Monnaie montant,
                                   const QString& source)
{
    const QString nom = LibelleStatut(code);
    if (nom.isEmpty())
        throw EZov(Format(Traduire(QStringLiteral("Statut inconnu : %d.")), {code}));
    // Zero has to be refused here, because InsererStatut would store it as null, which stands for
    // the full amount.
    if (code == 212 && montant.EstNul())
        throw EZov(Traduire(QStringLiteral("Encaissée : le montant encaissé est demandé.")));
    if ((code == 210 || code == 213) && Rogner(motif).isEmpty())
        throw EZov(Format(Traduire(QStringLiteral("%s : le motif est demandé.")), {nom}));
    InsererStatut(idFlux, code, date, motif, montant, source, QString(), QString(), QString());
}

QVector<TxDeclarationEncaissement> TxEncaissementsFe::PourReglements(const QVector<qint64>& ids)
{
    if (ids.isEmpty())
        return {};
    return PartsDesReglements(PartsDesIds(ids), false);
}

QVector<TxDeclarationEncaissement> TxEncaissementsFe::EnAttente()
{
    // The filter keeps every payment on an invoice that has at least one file with a platform id
    // or a deposit date. It only narrows the read: VerdictPiece then judges the latest file, which
    // may be another one.
    return PartsDesReglements(
        Ordonner(LireParts(QStringLiteral("EXISTS (SELECT 1 FROM FE_FLUX FX WHERE FX.ID_PIECE = E.ID_PIECE AND FX.SENS = 'EMIS' "
                                          "AND (COALESCE(TRIM(FX.ID_PLATEFORME), '') <> '' OR FX.DEPOSE_LE IS NOT NULL))"))),
        false);
}

// Gives at least one entry to each payment found, so that the user sees why a chosen payment has
// nothing to declare. Those with allocations come first, one entry per part; the others follow,
// one entry each, always with a reason.
QVector<TxDeclarationEncaissement> TxEncaissementsFe::ADeclarer(const QVector<qint64>& ids)
{
    QVector<TxDeclarationEncaissement> r = PartsDesReglements(PartsDesIds(ids), true);
    QSet<qint64> vus;
    for (const TxDeclarationEncaissement& d : r)
        vus.insert(d.IdReglement);
    struct TxSeul {
        TxDeclarationEncaissement D;
        QString Nature;
        bool Supprime = false;
        bool Annule = false;
    };
    QVector<TxSeul> seuls;
    for (qsizetype i = 0; i < ids.size(); i += TailleLot) {
        auto q = Connexion().Requete(QStringLiteral(
            "SELECT R.ID_REGLEMENT, R.NUMERO, R.DATE_REGLEMENT, R.MONTANT, R.NATURE, R.SUPPRIME_LE, %1 AS NOM_CLIENT, "
            "(SELECT COUNT(*) FROM REGLEMENTS_CLIENTS X WHERE X.ID_ANNULE = R.ID_REGLEMENT) AS ANNULANTS "
            "FROM REGLEMENTS_CLIENTS R JOIN TIERS T ON T.ID_TIERS = R.ID_TIERS WHERE R.ID_REGLEMENT IN (%2)")
                                         .arg(SqlNomClient, ListeIds(ids, i, TailleLot)));
        for (bool ok = q->Ouvrir(); ok; ok = q->Suivant()) {
            TxSeul s;
            s.D.IdReglement = q->Champ("ID_REGLEMENT").Entier64();
            if (vus.contains(s.D.IdReglement))
                continue;
            // Added here as well so that an id present twice in `ids`, and falling in two
            // different lots, gives one entry only.
            vus.insert(s.D.IdReglement);
            s.D.NumeroReglement = Rogner(q->Champ("NUMERO").Texte());
            s.D.DateReglement = q->Champ("DATE_REGLEMENT").Date().SansHeure();
            s.D.Montant = q->Champ("MONTANT").Devise();
            s.D.Client = Rogner(q->Champ("NOM_CLIENT").Texte());
            s.Nature = Rogner(q->Champ("NATURE").Texte());
            s.Supprime = !q->Champ("SUPPRIME_LE").EstNull();
            s.Annule = q->Champ("ANNULANTS").Entier() > 0;
            seuls.push_back(s);
        }
    }
    std::stable_sort(seuls.begin(), seuls.end(), [](const TxSeul& a, const TxSeul& b) {
        if (a.D.DateReglement != b.D.DateReglement)
            return a.D.DateReglement < b.D.DateReglement;
        return a.D.IdReglement < b.D.IdReglement;
    });
    // These payments have no allocation that LireParts returns, so no file or amount is worked
    // out. As above, the first reason that fits wins, and the last case is a payment that stands
    // but is not yet set against an invoice.
    for (TxSeul& s : seuls) {
        const QString& n = s.Nature;
        if (n == u"ECART")
            s.D.Motif = Traduire(QStringLiteral("Un écart de règlement n'est pas de l'argent reçu : rien à déclarer."));
        else if (n == u"REPRISE")
            s.D.Motif = Traduire(QStringLiteral("Un règlement repris de l'ancien logiciel ne se déclare pas."));
        else if (n == u"ANNULATION" || n == u"REMBOURSEMENT")
            s.D.Motif = Traduire(QStringLiteral("Un remboursement ou une annulation ne se déclare pas : seul l'argent reçu se déclare."));
        else if (s.Supprime)
            s.D.Motif = Format(Traduire(QStringLiteral("Le règlement %s est supprimé : rien à déclarer.")), {s.D.NumeroReglement});
        else if (s.Annule)
            s.D.Motif = Format(Traduire(QStringLiteral("Le règlement %s est annulé : rien à déclarer.")), {s.D.NumeroReglement});
        else
            s.D.Motif = Format(Traduire(QStringLiteral("Le règlement %s n'est posé sur aucune facture : il se déclarera quand son crédit "
                                                       "sera posé sur une facture déposée.")),
                               {s.D.NumeroReglement});
        r.push_back(s.D);
    }
    return r;
}

// Returns true once the declaration is complete: recorded for a file deposited by hand, or
// accepted by the platform. False means it is stored but not confirmed, and `avis` then says why.
// It throws when there is nothing left to declare or when the platform refuses. From `declaration`
// only the keys and the numbers shown in messages are used; the amount is computed again.
bool TxEncaissementsFe::Declarer(const TxDeclarationEncaissement& declaration, QString* avis)
{
    TxDeclarationEncaissement d;
    qint64 idLigne = 0;
    try {
        Connexion().DansTransaction([&] {
            // The file is held while its remainder is read and consumed: two
            // workstations never declare the same money twice.
            if (declaration.IdFlux > 0) {
                auto l = Connexion().Requete(QStringLiteral("SELECT ID_FLUX FROM FE_FLUX WHERE ID_FLUX = ? FOR UPDATE WITH LOCK"));
                l->LierPositions({declaration.IdFlux});
                // Opening the query takes the lock. Closing it does not give the lock back: that
                // happens when the transaction ends, after the new row is written.
                l->Ouvrir();
                l->Fermer();
            }
            bool trouve = false;
            // Computed again under the lock, for this payment alone. If 300 was offered and
            // another workstation has since declared enough to leave 100 on the file, 100 is
            // declared. The file must match too: a declaration prepared on a file since replaced
            // by a newer one is not found, and is refused below.
            for (const TxDeclarationEncaissement& e : PourReglements({declaration.IdReglement}))
                if (e.IdEcheance == declaration.IdEcheance && e.IdFlux == declaration.IdFlux) {
                    d = e;
                    trouve = true;
                    break;
                }
            if (!trouve || d.IdFlux <= 0)
                throw EZov(Format(Traduire(QStringLiteral("L'encaissement du règlement %s sur %s n'est plus à déclarer : il l'a déjà été, "
                                                          "ou la facture ne l'attend plus.")),
                                  {declaration.NumeroReglement, declaration.NumeroPiece}));
            // On the platform's route, this only checks the amount and date; the send waits until
            // the row is stored. On the manual route, the 212 status is the declaration itself,
            // written in the same transaction as its row.
            if (d.ParApi)
                TxFluxFactures::ControlerEncaissement(d.IdFlux, d.Montant, d.DateReglement);
            else
                TxFluxFactures::AjouterStatut(d.IdFlux, 212, d.DateReglement, QString(), d.Montant, QStringLiteral("UTILISATEUR"));
            // A row for the platform starts as pending and is handled by EnvoyerLigne. A manual
            // one is born in its final state, as there is nothing to send. Either way it counts at
            // once in what is already declared.
            auto q = Connexion().Requete(QStringLiteral(
                "INSERT INTO FE_ENCAISSEMENTS (ID_REGLEMENT, ID_ECHEANCE, ID_FLUX, MONTANT, DATE_REGLEMENT, SOURCE, ETAT) "
                "VALUES (?, ?, ?, ?, ?, ?, ?) RETURNING ID_ENCAISSEMENT"));
            q->LierPositions({Id64(d.IdReglement), Id64(d.IdEcheance), d.IdFlux, QVariant::fromValue(d.Montant), d.DateReglement.VersDate(),
                              d.ParApi ? QStringLiteral("PLATEFORME") : QStringLiteral("UTILISATEUR"),
                              d.ParApi ? QStringLiteral("A_ENVOYER") : QStringLiteral("ENVOYE")});
            q->Executer();
            idLigne = q->Champ(0).Entier64();
            // Done in the same transaction, so that a payment is not left unvalidated with a
            // declaration recorded on it.
            if (!TxReglements::Lire(d.IdReglement).EstValide())
                TxReglements::Valider({d.IdReglement}, QStringLiteral("PLATEFORME"));
        });
    } catch (const EZov&) {
        throw;
    } catch (const std::exception& e) {
        if (EstConflitVerrou(e) || EstInterblocage(e))
            throw EchecExplique(EZov(Format(Traduire(QStringLiteral("Un autre poste déclare en ce moment un encaissement sur %s : rien n'a été enregistré. "
                                                      "Réessayez dans un instant.")),
                              {declaration.NumeroPiece})));
        throw;
    }
    if (!d.ParApi)
        return true;
    QString message;
    // The pending row is written before the send is tried, in a transaction of its own: a platform
    // that does not answer loses nothing, and the line goes out later through Renvoyer. On a
    // refusal, EnvoyerLigne has already deleted the row when the message is thrown.
    switch (EnvoyerLigne(idLigne, message)) {
    case TxIssueDeclarationFe::Recu:
        return true;
    case TxIssueDeclarationFe::Refuse:
        throw EZov(message);
    case TxIssueDeclarationFe::Attente:
        break;
    case TxIssueDeclarationFe::Ailleurs:
        if (avis)
            *avis = Format(Traduire(QStringLiteral("L'encaissement du règlement %s sur %s part en ce moment depuis un autre poste.")),
                           {d.NumeroReglement, d.NumeroPiece});
        return false;
    }
    if (avis)
        *avis = Format(Traduire(QStringLiteral("L'encaissement du règlement %s sur %s n'a pas pu partir vers la plateforme (%s) : il est gardé "
                                               "et repartira au prochain envoi.")),
                       {d.NumeroReglement, d.NumeroPiece, message});
    return false;
}

// Tries every pending line again, oldest id first, and returns how many the platform accepted. A
// line that fails again, is refused or is held by another workstation is not counted and does not
// stop the next ones.
int TxEncaissementsFe::Renvoyer()
{
    QVector<qint64> ids;
    auto q = Connexion().Requete(
        QStringLiteral("SELECT ID_ENCAISSEMENT FROM FE_ENCAISSEMENTS WHERE ETAT = 'A_ENVOYER' ORDER BY ID_ENCAISSEMENT + 0"));
    for (bool ok = q->Ouvrir(); ok; ok = q->Suivant())
        ids.push_back(q->Champ(0).Entier64());
    // The ids are all read and the query closed before the first send, because EnvoyerLigne
    // updates or deletes rows of this same table.
    q->Fermer();
    int n = 0;
    for (qint64 id : ids) {
        QString message;
        if (EnvoyerLigne(id, message) == TxIssueDeclarationFe::Recu)
            ++n;
    }
    return n;
}

// Counts pending rows as well as sent ones; a refused declaration no longer has a row and so adds
// nothing.
Monnaie TxEncaissementsFe::DeclareSurReglement(qint64 idReglement)
{
    return Somme(QStringLiteral("SELECT COALESCE(SUM(MONTANT), 0) FROM FE_ENCAISSEMENTS WHERE ID_REGLEMENT = ?"), {Id64(idReglement)});
}

// True as soon as TxTvaEncaissements finds at least one share by VAT rate for the document. An
// empty result is what VerdictPiece reports as an invoice of goods only.
bool TxEncaissementsFe::PorteDesServices(qint64 idPiece)
{
    return !TxTvaEncaissements::PartsDeTaux(idPiece, TxTvaEncaissements::NaturesDuDocument(idPiece)).isEmpty();
}

} // namespace zov
