/*
 * Records the platform's lifecycle events as statuses, and works out from them what is left to
 * cash, why a file was refused and whether an invoice must stay out of a purge. Relever reads
 * batches from a stored marker, ties each event to an issued file, skips the known ones and
 * inserts the others before the marker moves. Encaisser checks an amount against the stored file
 * and its 212 statuses, declares it, then calls Relever, which is where statuses get written.
 * InstallerPortPlateforme gives the receipts' port the same steps, with its own sorting of the
 * platform's refusals.
 */
#include "einvoice/EvenementsFe.h"

#include "core/Connexion.h"
#include "core/ErreursBase.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "einvoice/Eligibilite.h"
#include "einvoice/Lecture.h"
#include "einvoice/Plateformes.h"

namespace zov {

namespace {

// The platform's own id is tried first and the invoice number serves as a fallback. 0 means that
// no issued file matches, and Relever then passes over the event.
int32_t FluxDeLEvenement(const TxEvenementPlateforme& e)
{
    TxConnexion& c = Connexion();
    if (!e.IdFacture.isEmpty()) {
        const int id = c.ScalaireEntier(QStringLiteral("SELECT ID_FLUX FROM FE_FLUX WHERE SENS = 'EMIS' AND ID_PLATEFORME = ?"), {e.IdFacture}, 0);
        if (id > 0)
            return id;
    }
    // An invoice issued again has several files under one number. Among those that have a platform
    // id the newest wins: with files 12 and 15, the event goes to 15.
    if (!e.NumeroFacture.isEmpty())
        return c.ScalaireEntier(QStringLiteral("SELECT FIRST 1 ID_FLUX FROM FE_FLUX WHERE SENS = 'EMIS' AND NUMERO_FACTURE = ? "
                                               "AND ID_PLATEFORME IS NOT NULL ORDER BY ID_FLUX DESC"),
                                {e.NumeroFacture}, 0);
    return 0;
}

// An event is known by its id, or, for some codes, by the file already having that code. The id is
// cut to 120 characters here and in Relever's check after a failed insert; the two must cut alike.
bool EvenementConnu(int32_t idFlux, const TxEvenementPlateforme& e)
{
    TxConnexion& c = Connexion();
    if (c.ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM FE_STATUTS WHERE ID_EVENEMENT = ?"), {e.Id.left(120)}, 0) > 0)
        return true;
    const int code = e.CodeReforme();
    // These codes count once per file, even under a new event id. 212 is not among them, since
    // each partial receipt brings its own amount. Statuses from another source than the platform
    // do not hide the event.
    if (code == 200 || code == 201 || code == 202 || code == 203 || code == 213 || code == 501)
        return c.ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM FE_STATUTS WHERE ID_FLUX = ? AND CODE = ? AND SOURCE = 'PLATEFORME'"),
                                {idFlux, code}, 0)
            > 0;
    return false;
}

QString Montant(Monnaie m) { return FormaterDecimales(m, 2); }

} // namespace

// Blanks around the category are ignored, so " eti " gives 2026; an empty or unknown category gets
// the later date.
DateHeure DateObligation(const QString& categorie)
{
    const QString c = categorie.trimmed().toUpper();
    return c == QLatin1String("GE") || c == QLatin1String("ETI") ? DateHeure::Depuis(2026, 9, 1) : DateHeure::Depuis(2027, 9, 1);
}

int TxFluxFactures::Relever()
{
    std::unique_ptr<TxPlateformeFe> p = TxPlateformes::OuvrirDossier();
    if (!p)
        return 0;
    // Read once, then carried from batch to batch; each turn stores it again through PoserReleve.
    int64_t repere = TxPlateformes::Lire().DernierEvenement;
    int compte = 0;
    TxConnexion& c = Connexion();
    for (;;) {
        bool encore = false;
        const QVector<TxEvenementPlateforme> lot = p->Evenements(repere, encore);
        // The batch is committed before the marker is stored. If the program stops between the
        // two, the batch is read again and EvenementConnu drops what is already there; the other
        // order could lose events.
        c.DansTransaction([&] {
            for (const TxEvenementPlateforme& e : lot) {
                const int32_t flux = FluxDeLEvenement(e);
                if (flux <= 0 || EvenementConnu(flux, e))
                    continue;
                // Another workstation reading at the same time may record the
                // same event first: its unique id then refuses ours alone.
                try {
                    // The savepoint limits a refused insert to itself, so the statuses already
                    // inserted from this batch are kept.
                    c.DansPointDeReprise([&] {
                        InsererStatut(flux, e.CodeReforme(), e.Date, e.Detail, e.Montant, QStringLiteral("PLATEFORME"), e.Code, e.Texte, e.Id);
                    });
                    ++compte;
                } catch (const std::exception& x) {
                    // If the id is now in the table, another workstation has recorded the event
                    // and there is nothing left to do. Otherwise the failure is a real one: it
                    // leaves before PoserReleve, so the marker stays where it was.
                    if (c.ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM FE_STATUTS WHERE ID_EVENEMENT = ?"), {e.Id.left(120)}, 0) == 0)
                        throw;
                }
            }
        });
        TxPlateformes::PoserReleve(repere);
        // An empty batch ends the loop even when more is announced, which keeps it from asking
        // forever without progress.
        if (!encore || lot.isEmpty())
            break;
    }
    return compte;
}

// Amounts and VAT rates are taken from the file as issued, not from the sales document.
TxFacture TxFluxFactures::LireFacture(int32_t idFlux)
{
    TxFacture f;
    LireFactureElectronique(Fichier(idFlux), f);
    return f;
}

Monnaie TxFluxFactures::ResteSurFichier(int32_t idFlux)
{
    TxConnexion& c = Connexion();
    // A 212 status without an amount counts as cashed in full, so nothing is left.
    if (c.ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM FE_STATUTS WHERE ID_FLUX = ? AND CODE = ? AND MONTANT IS NULL"), {idFlux, 212}, 0) > 0)
        return Monnaie();
    const Monnaie encaisse =
        c.ScalaireDevise(QStringLiteral("SELECT COALESCE(SUM(MONTANT), 0) FROM FE_STATUTS WHERE ID_FLUX = ? AND CODE = ?"), {idFlux, 212}, Monnaie());
    // With 1200.00 due and receipts of 500.00 and 300.00, 400.00 is left. Receipts above the
    // amount due give zero, not a negative rest.
    const Monnaie reste = LireFacture(idFlux).NetAPayer - encaisse;
    return reste < Monnaie() ? Monnaie() : reste;
}

// The amount is split over the VAT lines of the stored file. Encaisser refuses the result when no
// part comes out.
TxEncaissement TxFluxFactures::Encaissement(int32_t idFlux, Monnaie montant, DateHeure date)
{
    TxEncaissement e;
    e.Date = date;
    e.Parts = RepartirEncaissement(montant, LireFacture(idFlux).Tva);
    return e;
}

namespace {

// The declaration itself, once checked: what the receipts' port calls too.
void DeclarerEncaissement(const TxFluxFacture& f, const TxEncaissement& e)
{
    std::unique_ptr<TxPlateformeFe> p = TxPlateformes::OuvrirDossier();
    if (!p)
        throw EZov(Traduire(QStringLiteral("Le dossier est réglé pour le dépôt à la main : saisissez l'encaissement ici.")));
    p->Encaisser(f.IdPlateforme, e);
}

// Letting the error out would make the caller believe that the receipt had failed, and invite a
// second declaration.
bool ReleverSansErreur()
{
    try {
        TxFluxFactures::Relever();
        return true;
    } catch (...) {
        return false; // the declaration went through; the statuses come later
    }
}

} // namespace

// All the checks come before the declaration, because no step here takes one back. A false result
// still means that the receipt was declared: the caller must not send it again.
bool TxFluxFactures::Encaisser(int32_t idFlux, Monnaie montant, DateHeure date)
{
    const TxFluxFacture f = Lire(idFlux);
    if (!f.EstEnvoye())
        throw EZov(Traduire(QStringLiteral("Cette facture n'a pas été remise à la plateforme : son encaissement se saisit ici.")));
    if (f.TypeCode == QLatin1String("381") || f.TypeCode == QLatin1String("503"))
        throw EZov(Traduire(QStringLiteral("Un avoir ne s'encaisse pas : l'encaissement se déclare sur la facture.")));
    if (montant <= Monnaie())
        throw EZov(Traduire(QStringLiteral("Le montant encaissé est demandé.")));
    // The time of day is dropped, so a payment dated later today is accepted.
    if (date.SansHeure() > DateHeure::Aujourdhui())
        throw EZov(Traduire(QStringLiteral("La date du paiement ne peut pas être dans le futur.")));
    // The rest itself may be declared: with 400.00 left, 400.00 passes and 400.01 is refused.
    const Monnaie reste = ResteSurFichier(idFlux);
    if (montant > reste)
        throw EZov(Traduire(QStringLiteral("%1 dépasse ce qui reste à encaisser sur la facture %2 : %3."))
                       .arg(Montant(montant), f.Numero, Montant(reste)));
    const TxEncaissement e = Encaissement(idFlux, montant, date);
    if (e.Parts.isEmpty())
        throw EZov(Traduire(QStringLiteral("La facture %1 ne porte aucun taux de TVA : l'encaissement ne se répartit pas.")).arg(f.Numero));
    DeclarerEncaissement(f, e);
    return ReleverSansErreur();
}

DateHeure TxFluxFactures::DateObligationDossier()
{
    // COALESCE covers a company without a category and the last argument a missing company row.
    // Both give PME, hence 1 September 2027.
    return DateObligation(
        Connexion().ScalaireChaine(QStringLiteral("SELECT FIRST 1 COALESCE(CATEGORIE_ENTREPRISE, 'PME') FROM SOCIETES"), {}, QStringLiteral("PME")));
}

// The loop does not stop at the first match, so the last refusing status in the list's order
// decides. Besides codes 213 and 501, a status counts when its platform code is the file's current
// state; the platform's text stands in for an empty reason.
QString TxFluxFactures::MotifRefus(const TxFluxFacture& flux)
{
    QString motif;
    for (const TxStatutFacture& s : flux.Statuts) {
        if (s.Code == 213 || s.Code == 501 || (!s.CodePlateforme.isEmpty() && s.CodePlateforme == flux.EtatPlateforme)) {
            motif = s.Motif.trimmed();
            if (motif.isEmpty())
                motif = s.TextePlateforme.trimmed();
        }
    }
    return motif;
}

// An invoice not yet deposited is held until it is; a deposited one is held only while the
// receipts of a service remain to be declared. The reason is cleared first, so it is empty
// whenever the result is false.
bool TxFluxFactures::MotifRetenue(qint64 idPiece, QString& motif)
{
    motif.clear();
    TxConnexion& c = Connexion();
    auto q = c.Requete(QStringLiteral(
        "SELECT P.TYPE_PIECE, COALESCE(P.SUIVI, ''), COALESCE(P.NUMERO, ''), P.DATE_PIECE, "
        " P.DEPOSEE_LE, COALESCE(T.STATUT, ''), COALESCE(PA.CIRCUIT_FE, ''), "
        " (SELECT FIRST 1 COALESCE(S.CATEGORIE_ENTREPRISE, 'PME') FROM SOCIETES S), "
        " (SELECT FIRST 1 CASE WHEN S.OPTION_DEBITS THEN 1 ELSE 0 END FROM SOCIETES S), "
        " COALESCE(P.REPRISE, '') FROM PIECES_VENTE P LEFT JOIN TIERS T ON T.ID_TIERS = P.ID_TIERS "
        " LEFT JOIN PAYS PA ON PA.CODE = P.FACT_PAYS WHERE P.ID_PIECE = :ID"));
    q->Lier(QStringLiteral("ID"), idPiece);
    if (!q->Ouvrir())
        return false;
    const QString type = q->Champ(0).Texte().trimmed();
    const QString suivi = q->Champ(1).Texte().trimmed();
    const QString numero = q->Champ(2).Texte().trimmed();
    const DateHeure date = q->Champ(3).Date();
    const bool deposee = !q->Champ(4).EstNull();
    const QString statut = q->Champ(5).Texte().trimmed();
    const QString circuit = q->Champ(6).Texte().trimmed();
    const QString categorie = q->Champ(7).Texte().trimmed().toUpper();
    const bool debits = q->Champ(8).Entier() == 1;
    const QString reprise = q->Champ(9).Texte().trimmed();
    q->Fermer();
    // Documents outside e-invoicing are released, much as Bloquants rules them out, and so are
    // those dated before the obligation. For a PME, 31 August 2027 is released and 1 September
    // 2027 goes on to the tests below.
    if (TxFactureElectronique::CodeType(type).isEmpty() || !reprise.isEmpty() || numero.isEmpty()
        || suivi.compare(QLatin1String("ANNULE"), Qt::CaseInsensitive) == 0
        || statut.compare(QLatin1String("PARTICULIER"), Qt::CaseInsensitive) == 0
        || circuit.compare(QLatin1String("EREPORTING"), Qt::CaseInsensitive) == 0 || date.SansHeure() < DateObligation(categorie)
        || !TxPlateformes::Lire().EnService())
        return false;
    if (deposee) {
        // Credit notes have no receipts to declare, and none are awaited when the company has the
        // debits option.
        if (!(type == QLatin1String("FACCLI") || type == QLatin1String("ACOCLI")) || debits)
            return false;
        // Receipts are compared with the latest deposited file. A document marked deposited
        // without such a file has nothing to compare and is released.
        const int flux = c.ScalaireEntier(QStringLiteral("SELECT FIRST 1 ID_FLUX FROM FE_FLUX WHERE ID_PIECE = ? AND DEPOSE_LE IS NOT NULL "
                                                         "ORDER BY DEPOSE_LE DESC, ID_FLUX DESC"),
                                          {idPiece}, 0);
        if (flux <= 0)
            return false;
        if (c.ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM FE_STATUTS WHERE ID_FLUX = ? AND CODE = 212 AND MONTANT IS NULL"), {flux}, 0) > 0)
            return false;
        const Monnaie encaisse =
            c.ScalaireDevise(QStringLiteral("SELECT COALESCE(SUM(MONTANT), 0) FROM FE_STATUTS WHERE ID_FLUX = ? AND CODE = 212"), {flux}, Monnaie());
        // This spares reading the stored file when the receipts already cover the total. The
        // amount due can be lower: with a total of 1200.00, 900.00 due and 900.00 cashed, the test
        // lets it through and the rest of zero below releases it.
        if (encaisse >= c.ScalaireDevise(QStringLiteral("SELECT TOTAL_TTC FROM FE_FLUX WHERE ID_FLUX = ?"), {flux}, Monnaie()))
            return false;
        // An invoice without a service line awaits no receipt. TYPE_ARTICLE decides only where
        // NATURE is null, and down-payment invoices skip this test.
        if (type == QLatin1String("FACCLI")
            && c.ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_LIGNES L "
                                               " JOIN ARTICLES A ON A.ID_ARTICLE = L.ID_ARTICLE WHERE L.ID_PIECE = ? "
                                               " AND (A.NATURE = 'SERVICE' OR (A.NATURE IS NULL AND A.TYPE_ARTICLE = 'PRESTATION'))"),
                                {idPiece}, 0)
                == 0)
            return false;
        const TxFacture f = LireFacture(flux);
        const Monnaie reste = f.NetAPayer - encaisse;
        // The first letter of the billing frame decides: "S1" gives "S" and may be held, while a
        // letter other than S or M releases the invoice.
        const QString cadre = f.CadreFacturation.trimmed().left(1).toUpper();
        if ((cadre == QLatin1String("S") || cadre == QLatin1String("M")) && reste > Monnaie()) {
            motif = Traduire(QStringLiteral("facture électronique déposée, mais l'encaissement de la prestation (212) n'est pas déclaré à "
                                            "la plateforme : %1 à déclarer"))
                        .arg(Montant(reste));
            return true;
        }
        return false;
    }
    const TxFluxFacture f = Dernier(idPiece);
    const QString le = f.CreeLe.VersDate().toString(QStringLiteral("dd/MM/yyyy"));
    // Id 0 means that no file was ever issued. Rejection is tested before sending, because a
    // rejected file may have been sent too and must be issued again.
    if (f.Id == 0)
        motif = Traduire(QStringLiteral("facture électronique pas encore émise"));
    else if (f.EstRejete()) {
        const QString refus = MotifRefus(f);
        motif = refus.isEmpty() ? Traduire(QStringLiteral("facture électronique rejetée : à émettre de nouveau"))
                                : Traduire(QStringLiteral("facture électronique rejetée (%1) : à émettre de nouveau")).arg(refus);
    } else if (f.EstEnvoye())
        motif = Traduire(QStringLiteral("facture électronique remise à la plateforme le %1, pas encore déposée")).arg(le);
    else
        motif = Traduire(QStringLiteral("facture électronique émise le %1, pas encore remise à la plateforme")).arg(le);
    return true;
}

void InstallerPortPlateforme()
{
    TxPortPlateforme port;
    port.ResteAEncaisser = [](int32_t idFlux) { return TxFluxFactures::ResteSurFichier(idFlux); };
    port.Encaisser = [](const TxFluxFacture& f, Monnaie montant, DateHeure date) {
        try {
            DeclarerEncaissement(f, TxFluxFactures::Encaissement(f.Id, montant, date));
        } catch (const EPlateformeFe& e) {
            // The platform's own checks refused it: the receipt goes away.
            if (e.CodeHttp() == 400 || e.CodeHttp() == 409 || e.CodeHttp() == 422)
                throw EchecExplique(ERefusPlateforme(e.Message()));
            // Another failure, a 500 for instance, does not settle whether the receipt is valid,
            // so it goes on unchanged instead of becoming a refusal.
            throw;
        }
        // The result is ignored: the platform has accepted the receipt, and a later reading can
        // fetch the statuses.
        ReleverSansErreur();
    };
    port.Relever = [] { return TxFluxFactures::Relever(); };
    TxFluxFactures::DefinirPort(port);
}

} // namespace zov
