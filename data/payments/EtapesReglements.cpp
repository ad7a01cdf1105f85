/*
 * Checks a customer payment and its allocations, then writes, numbers and validates them.
 * ControlerPoses returns the sum of the requests, which ControlerSuiteReglement holds against the
 * payment's amount before completing its means of payment. That completion has to precede
 * InsererReglement, which binds the record's fields as they stand and returns the id that
 * EcrirePoses and ValiderReglement work on. Documents are stamped either while allocations are
 * written or when the payment is validated, both through MarquerPieceValidee. Refused checks raise
 * EZov, and the long loops report through the shared ProgressionReglements callback.
 */
#include "data/payments/EtapesReglements.h"
#include "core/DroitsEnVigueur.h"
#include "core/Connexion.h"
#include "core/ErreursBase.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/ValeursSql.h"
#include "data/payments/MoyensPaiement.h"
#include "data/reference/Compteurs.h"

#include <QSet>

namespace zov {

namespace financier {

std::function<void()> ProgressionReglements;

namespace {

// The connected user, taken by the statement itself.
const QString UtilisateurSql = QStringLiteral("CAST(RDB$GET_CONTEXT('USER_SESSION', 'ZOV_UTILISATEUR') AS INTEGER)");

QVariant Id64OuNull(qint64 id) { return id > 0 ? QVariant::fromValue<qlonglong>(id) : QVariant(); }

// Cleared when the program ends, whoever set it.
struct Fin {
    // Declared after ProgressionReglements in the same file, this object is destroyed before it,
    // so the assignment still reaches a live function.
    ~Fin() { ProgressionReglements = nullptr; }
} fin;

} // namespace

void SignalerProgression()
{
    // Calling an empty std::function throws, hence the test: without a progress procedure the
    // steps run silently.
    if (ProgressionReglements)
        ProgressionReglements();
}

Monnaie AbsMontant(Monnaie m) { return m < Monnaie() ? -m : m; }

Monnaie ControlerPoses(int32_t idTiers, const QVector<TxPose>& poses)
{
    Monnaie somme;
    QSet<qint64> vues;
    for (const TxPose& p : poses) {
        if (p.Montant.EstNul())
            throw EZov(Traduire(QStringLiteral("Un montant posé sur une échéance ne peut pas être nul.")));
        // The remainder is read from the database and nothing is written during the checks. Two
        // requests of 60 on a remainder of 100 would each pass alone, which is why a repeated
        // instalment is refused.
        if (vues.contains(p.IdEcheance))
            throw EZov(Traduire(QStringLiteral("Une échéance ne se pose qu'une fois par règlement.")));
        vues.insert(p.IdEcheance);
        const TxEcheance e = TxEcheancier::Lire(p.IdEcheance);
        if (e.Id <= 0)
            throw EZov(Traduire(QStringLiteral("Cette échéance n'existe plus.")));
        if (!EcheanceDueParTiers(idTiers, e))
            throw EZov(Format(Traduire(QStringLiteral("L'échéance de %s n'est pas due par ce tiers.")), {LibellePiece(e.IdPiece)}));
        // A negative instalment takes only negative requests: on -50, a request of -20 passes and
        // 20 is refused.
        if (SigneMontant(p.Montant) != SigneMontant(e.Montant))
            throw EZov(Format(Traduire(QStringLiteral("Sur %s, le montant posé doit être du signe de l'échéance (%s).")),
                              {LibellePiece(e.IdPiece), MontantEnTexte(e.Montant)}));
        // Absolute values let one test serve both signs: a remainder of -30 refuses a request of
        // -50, since 30 < 50. It relies on the sign check just above.
        if (AbsMontant(e.Reste()) < AbsMontant(p.Montant))
            throw EZov(Format(Traduire(QStringLiteral("Sur %s, il ne reste que %s à régler (%s demandés).")),
                              {LibellePiece(e.IdPiece), MontantEnTexte(e.Reste()), MontantEnTexte(p.Montant)}));
        somme += p.Montant;
        SignalerProgression();
    }
    return somme;
}

void ControlerApport(Monnaie montant, Monnaie deja, Monnaie demande)
{
    const Monnaie total = deja + demande;
    // The bound follows the payment's sign. With 100 received and 70 allocated, 40 more gives 110
    // > 100 and is refused; with -100 and -70, -40 more gives -110 < -100 and is refused too.
    // Reaching the amount exactly is accepted.
    const bool refus = montant >= Monnaie() ? total > montant : total < montant;
    if (refus)
        throw EZov(Format(Traduire(QStringLiteral("Le règlement apporte %s : %s sont déjà posés, %s ne tiennent plus.")),
                          {MontantEnTexte(montant), MontantEnTexte(deja), MontantEnTexte(demande)}));
}

bool EcheanceDueParTiers(int32_t idTiers, const TxEcheance& echeance)
{
    if (echeance.IdTiers == idTiers)
        return true;
    // A third-party payer is accepted only through the document itself: it must name him as payer
    // and carry the same customer as the instalment.
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE ID_PIECE = ? "
                                                     "AND ID_TIERS_PAYEUR = ? AND ID_TIERS = ?"),
                                      {QVariant::fromValue<qlonglong>(echeance.IdPiece), idTiers, echeance.IdTiers}, 0)
           > 0;
}

void EcrirePoses(qint64 idReglement, const QVector<TxPose>& poses, bool marquer)
{
    for (const TxPose& p : poses) {
        const qint64 existante = ScalaireEntier64(
            QStringLiteral("SELECT ID_AFFECTATION FROM REGLEMENTS_CLIENTS_AFFECTATIONS WHERE ID_REGLEMENT = ? AND ID_ECHEANCE = ?"),
            {QVariant::fromValue<qlonglong>(idReglement), QVariant::fromValue<qlonglong>(p.IdEcheance)}, 0);
        // An allocation of 40 followed by a request of 25 on the same instalment leaves a single
        // row of 65, still under its first user.
        if (existante <= 0)
            Connexion().Executer(QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS_AFFECTATIONS (ID_REGLEMENT, ID_ECHEANCE, MONTANT, "
                                                "ID_UTILISATEUR) VALUES (?, ?, ?, ")
                                     + UtilisateurSql + u')',
                                 {QVariant::fromValue<qlonglong>(idReglement), QVariant::fromValue<qlonglong>(p.IdEcheance),
                                  QVariant::fromValue(p.Montant)});
        else
            Connexion().Executer(QStringLiteral("UPDATE REGLEMENTS_CLIENTS_AFFECTATIONS SET MONTANT = MONTANT + ? WHERE ID_AFFECTATION = ?"),
                                 {QVariant::fromValue(p.Montant), QVariant::fromValue<qlonglong>(existante)});
        // With `marquer` false the documents stay unstamped; ValiderReglement stamps them from the
        // rows written here.
        if (marquer)
            MarquerPieceValidee(p.IdEcheance);
        SignalerProgression();
    }
}

void LierParametresReglement(TxRequete& q, const TxReglement& r)
{
    // Only the fields bound by name here are shared; the number and the recording key are bound by
    // InsererReglement itself.
    q.Lier(QStringLiteral("NAT"), r.Nature);
    q.Lier(QStringLiteral("T"), r.IdTiers);
    q.Lier(QStringLiteral("D"), DateSql(r.DateReglement));
    q.Lier(QStringLiteral("M"), QVariant::fromValue(r.Montant));
    q.Lier(QStringLiteral("MODE"), TexteOuNull(r.ModeReglement));
    q.Lier(QStringLiteral("MOYEN"), TexteOuNull(r.MoyenNorme));
    q.Lier(QStringLiteral("MP"), TexteOuNull(r.Moyen));
    q.Lier(QStringLiteral("REF"), TexteOuNull(r.Reference));
    q.Lier(QStringLiteral("MOTIF"), TexteOuNull(r.Motif));
    q.Lier(QStringLiteral("NOTE"), TexteOuNull(r.Note));
    q.Lier(QStringLiteral("B"), IdOuNull(r.IdBanque));
    q.Lier(QStringLiteral("ANN"), Id64OuNull(r.IdAnnule));
    q.Lier(QStringLiteral("P"), Id64OuNull(r.IdPiece));
}

qint64 InsererReglement(TxReglement& r)
{
    // Every numbered payment, whatever gesture makes it: the account still active.
    const TxDroitEnVigueur droit;
    r.Numero = TxCompteurs::NumeroSuivant(QStringLiteral("REGCLI"));
    auto q = Connexion().Requete(QStringLiteral(
        "INSERT INTO REGLEMENTS_CLIENTS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT, MODE_REGLEMENT, MOYEN_NORME, MOYEN, "
        "REFERENCE, ID_BANQUE, ID_ANNULE, MOTIF, ID_PIECE, NOTE, CLE_ENREGISTREMENT, ID_UTILISATEUR) VALUES (:N, :NAT, :T, :D, "
        ":M, :MODE, :MOYEN, :MP, :REF, :B, :ANN, :MOTIF, :P, :NOTE, :CLE, ")
        + UtilisateurSql + QStringLiteral(") RETURNING ID_REGLEMENT, CREE_LE"));
    q->Lier(QStringLiteral("N"), r.Numero);
    LierParametresReglement(*q, r);
    q->Lier(QStringLiteral("CLE"), TexteOuNull(r.CleEnregistrement));
    q->Executer();
    // RETURNING hands back the generated id and the database's own creation time, which saves a
    // second read.
    r.Id = q->Champ(0).Entier64();
    r.CreeLe = q->Champ(1).Date();
    r.Existant = true;
    // The new row has no validation yet, so values left in the record from an earlier use are
    // cleared to match it.
    r.ValideLe = DateHeure();
    r.Empreinte.clear();
    return r.Id;
}

bool ValiderReglement(qint64 id, const QString& geste)
{
    // The condition on VALIDE_LE makes validation happen once: a second call updates no row,
    // returns false and stamps no document. An unknown id ends the same way.
    const int n = Connexion().Executer(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET VALIDE_LE = CURRENT_TIMESTAMP, GESTE_VALIDATION = ? "
                                                      "WHERE ID_REGLEMENT = ? AND VALIDE_LE IS NULL"),
                                       {geste, QVariant::fromValue<qlonglong>(id)});
    if (n != 1)
        return false;
    QVector<qint64> echeances;
    // The + 0 keeps Firebird from walking an index for the sort; the order is still that of the
    // allocation ids.
    auto q = Connexion().Requete(QStringLiteral("SELECT ID_ECHEANCE FROM REGLEMENTS_CLIENTS_AFFECTATIONS WHERE ID_REGLEMENT = ? "
                                                "ORDER BY ID_AFFECTATION + 0"));
    q->Lier(0, QVariant::fromValue<qlonglong>(id));
    for (bool l = q->Ouvrir(); l; l = q->Suivant())
        echeances << q->Champ(0).Entier64();
    // The ids are all collected and the query released before the updates start, so no cursor
    // stays open while documents are being stamped.
    q.reset();
    for (qint64 e : echeances) {
        MarquerPieceValidee(e);
        SignalerProgression();
    }
    return true;
}

void MarquerPieceValidee(qint64 idEcheance)
{
    // Filtering on VALIDEE_LE makes this repeatable: a document paid through several instalments
    // keeps its first stamp and user, and its VERSION_LIGNE rises once.
    Connexion().Executer(QStringLiteral("UPDATE PIECES_VENTE SET VALIDEE_LE = CURRENT_TIMESTAMP, MODIFIE_LE = CURRENT_TIMESTAMP, "
                                        "ID_VALIDEE_PAR = ")
                             + UtilisateurSql
                             + QStringLiteral(", VERSION_LIGNE = VERSION_LIGNE + 1 WHERE VALIDEE_LE IS NULL AND ID_PIECE = "
                                              "(SELECT ID_PIECE FROM PIECES_VENTE_ECHEANCES WHERE ID_ECHEANCE = ?)"),
                         {QVariant::fromValue<qlonglong>(idEcheance)});
}

void ExigerLongueursReglement(const TxReglement& r)
{
    // Lengths are measured after trimming, so surrounding spaces never cause a refusal, and a text
    // of exactly the maximum passes. QString counts UTF-16 units: a character outside the basic
    // plane counts as two.
    const auto exiger = [](const QString& valeur, int max, const char* libelle) {
        if (Rogner(valeur).size() > max)
            throw EZov(Format(Traduire(QStringLiteral("%s : %d caractères au plus, %d saisis. Raccourcissez-le avant d'enregistrer.")),
                              {Traduire(QString::fromUtf8(libelle)), max, int(Rogner(valeur).size())}));
    };
    exiger(r.ModeReglement, 20, "Le mode de règlement");
    exiger(r.Moyen, 20, "Le moyen de paiement");
    exiger(r.Reference, 60, "La référence");
    exiger(r.Note, 1000, "La note");
}

qint64 ScalaireEntier64(const QString& sql, const QVariantList& valeurs, qint64 defaut)
{
    auto q = Connexion().Requete(sql);
    q->LierPositions(valeurs);
    if (!q->Ouvrir())
        return defaut;
    return q->Champ(0).Entier64(defaut);
}

QString NormeParDefaut(const QString& modeReglement)
{
    QString norme;
    if (!Rogner(modeReglement).isEmpty())
        norme = Rogner(Connexion().ScalaireChaine(QStringLiteral("SELECT MOYEN_NORME FROM MODES_REGLEMENT WHERE CODE = ?"),
                                                  {Rogner(modeReglement)}, {}));
    // Reached when the mode is blank, unknown or without a norm; the company with the lowest id
    // then decides. The result may still be empty.
    if (norme.isEmpty())
        norme = Rogner(Connexion().ScalaireChaine(QStringLiteral("SELECT FIRST 1 MOYEN_PAIEMENT FROM SOCIETES ORDER BY ID_SOCIETE"),
                                                  {}, {}));
    return norme;
}

void ControlerSuiteReglement(TxReglement& r, Monnaie s)
{
    // `s` is already the whole of the allocations, hence nothing under "already allocated".
    ControlerApport(r.Montant, Monnaie(), s);
    if (r.Nature == u"REPRISE") {
        // For a take-over, equality is required: 500 with only 480 allocated passes the check
        // above but is refused here. Bank and means are then blanked, and the early return skips
        // the checks on mode, means and bank.
        if (s != r.Montant)
            throw EZov(Traduire(QStringLiteral("Une reprise solde exactement ce qu'elle pose : elle ne laisse pas de crédit.")));
        r.IdBanque = 0;
        r.MoyenNorme.clear();
        r.Moyen.clear();
        return;
    }
    r.ModeReglement = Rogner(r.ModeReglement);
    if (!r.ModeReglement.isEmpty()
        && Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM MODES_REGLEMENT WHERE CODE = ?"), {r.ModeReglement}, 0) == 0)
        throw EZov(Format(Traduire(QStringLiteral("Aucun mode de règlement %s.")), {r.ModeReglement}));
    r.Moyen = Rogner(r.Moyen);
    if (!r.Moyen.isEmpty()) {
        // The norm is derived in both branches, so whatever the caller put in MoyenNorme is
        // overwritten. A means typed by the user dictates its norm; otherwise the mode gives the
        // norm, and the norm gives the means.
        r.MoyenNorme = TxMoyensPaiement::NormeDe(r.Moyen);
        if (r.MoyenNorme.isEmpty())
            throw EZov(Format(Traduire(QStringLiteral("Aucun moyen de paiement %s.")), {r.Moyen}));
    } else {
        r.MoyenNorme = NormeParDefaut(r.ModeReglement);
        r.Moyen = TxMoyensPaiement::MoyenPourNorme(r.MoyenNorme);
    }
    // An id of 0 or less stands for no bank and is not looked up.
    if (r.IdBanque > 0
        && Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM BANQUES WHERE ID_BANQUE = ?"), {r.IdBanque}, 0) == 0)
        throw EZov(Traduire(QStringLiteral("Cette banque n'existe plus.")));
}

void DansGardesReglements(const std::function<void()>& f)
{
    static const char* const gardes[] = {"E_CHAINE_OCCUPEE", "E_CHAINE_MODULE", "E_CHAINE_ABSENTE", "E_CHAINE_TETE",
                                         "E_REGLEMENT_VALIDE", "E_REGLEMENT_MOIS_CLOS", "E_REGLEMENT_CLOTURE_EN_COURS"};
    try {
        // EZov is caught first and goes on unchanged, its message being meant for the user
        // already. Among other errors, only the listed database exceptions are turned into EZov;
        // the rest are rethrown with their own type, so callers can still tell them apart.
        f();
    } catch (const EZov&) {
        throw;
    } catch (const std::exception& e) {
        for (const char* g : gardes)
            if (EstExceptionBase(e, QString::fromLatin1(g)))
                throw EZov(TxConnexion::TraduireErreur(e));
        throw;
    }
}

TxReglement ReglementAnnulant(const TxReglement& r, DateHeure date, const QString& motif)
{
    // Only builds the record: nothing is written, and the caller still has to insert it. Reference
    // and note are not carried over, nor are the allocations.
    TxReglement a;
    a.Nature = QStringLiteral("ANNULATION");
    a.IdTiers = r.IdTiers;
    a.ModeReglement = r.ModeReglement;
    a.MoyenNorme = r.MoyenNorme;
    a.Moyen = r.Moyen;
    a.IdBanque = r.IdBanque;
    a.IdPiece = r.IdPiece;
    a.DateReglement = date.EstVide() ? DateHeure::Aujourdhui() : Jour(date);
    // The opposite amount brings the pair to zero: 120 is cancelled by -120, and a refund of -30
    // by 30. IdAnnule ties the new payment to the one it cancels.
    a.Montant = -r.Montant;
    a.IdAnnule = r.Id;
    a.Motif = Rogner(motif);
    return a;
}

} // namespace financier

} // namespace zov
