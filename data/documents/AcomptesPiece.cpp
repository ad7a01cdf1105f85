/*
 * Numbers a deposit invoice together with its payment, and does the arithmetic around deposits:
 * splitting an amount by VAT rate, fitting the lines to a wanted total, and summing deposits
 * already invoiced or deducted. Payments are reached only through a set of callbacks held in one
 * process-wide object, which DefinirAppuisReglements must fill before ValiderAcompte can succeed.
 * ValiderAcompte stores the invoice first, then spreads the payment over the instalments of the
 * stored document. The callbacks and several queries take the sales or purchase side from the
 * document's id.
 */
#include "data/documents/AcomptesPiece.h"
#include "core/EnregistrementIncertain.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/catalogue/Ingredients.h" // ArrondiCentime
#include "data/documents/ChargementPiece.h"
#include "data/documents/EnregistrementPiece.h"

#include <cmath>

namespace zov::TxPiecesVente {

namespace {

// Built at the first call, so it does not depend on the order in which source files initialise
// their statics. Until it is filled its callbacks are tested before use.
TxAppuisReglementsPiece& Appuis()
{
    static TxAppuisReglementsPiece a;
    return a;
}

// Half to the even cent, once the noise of the binary division is gone.
Monnaie CentimePair(double x)
{
    // 1.005 times 100 falls just under 100.5 in binary; rounding to a thousandth of a cent
    // restores 100.5, which then goes to the even 100, giving 1.00. In the same way 1.015 gives
    // 1.02. nearbyint follows the current rounding mode, which is to even by default.
    const double centimes = std::round(x * 100.0 * 1000.0) / 1000.0;
    return Monnaie::DepuisDouble(std::nearbyint(centimes) / 100.0);
}

// A unit price alone is enough, so a priced line whose amount is zero still counts.
bool Eligible(const TxLigneVente& l)
{
    return l.EstArticle() && !l.NonCompris && (!l.MontantHt.EstNul() || !l.PrixUnitaireHt.EstNul());
}

// Allocates the payment to the stored invoice's open instalments, then
// records it or adds the allocations to the existing one.
void PoserPaiement(const TxPieceVente& piece, qint64 id, const TxPaiementAcompte& paiement)
{
    const TxAppuisReglementsPiece& a = Appuis();
    // Tested before anything is allocated. The exception leaves through the transaction of
    // ValiderAcompte, so the invoice is not numbered without its payment.
    if (!a.EcheancesDuDocument || !a.Nouveau || !a.Enregistrer || !a.Affecter)
        throw EZov(Traduire(QStringLiteral("Les règlements ne sont pas disponibles : la facture d'acompte ne se numérote pas "
                                           "avec son paiement.")));
    const bool achat = EstIdAchat(id);
    int32_t tiers = piece.IdTiers;
    Monnaie reste = paiement.Montant;
    QVector<TxPoseAcompte> poses;
    for (const TxEcheanceAPayer& e : a.EcheancesDuDocument(achat, id)) {
        // Taken from every instalment, settled ones included, so the payment is created for the
        // party the instalments name; the document's own party serves only when there are none.
        tiers = e.IdTiers;
        if (e.Soldee || reste <= Monnaie())
            continue;
        // Instalments are filled in the order received: a payment of 100 against 60 and 80 puts 60
        // on the first and 40 on the second.
        const Monnaie part = e.Reste < reste ? e.Reste : reste;
        poses << TxPoseAcompte{e.Id, part};
        reste -= part;
    }
    if (poses.isEmpty())
        throw EZov(Traduire(QStringLiteral("La facture d'acompte n'a pas d'échéance où poser le paiement : son montant est nul.")));
    // An existing payment only receives the new allocations; the date, mode, reference and bank
    // given by the caller are not used.
    if (paiement.IdReglementExistant > 0) {
        a.Affecter(achat, paiement.IdReglementExistant, poses);
        return;
    }
    TxReglementPiece r = a.Nouveau(achat, tiers);
    // An empty date or a bank id of zero leaves what Nouveau proposed. The amount is the whole
    // payment, even when the instalments absorbed less.
    if (!paiement.DateReglement.EstVide())
        r.DateReglement = paiement.DateReglement;
    r.Montant = paiement.Montant;
    r.ModeReglement = Rogner(paiement.ModeReglement);
    r.Moyen = Rogner(paiement.Moyen);
    r.Reference = Rogner(paiement.Reference);
    if (paiement.IdBanque > 0)
        r.IdBanque = paiement.IdBanque;
    a.Enregistrer(achat, r, poses);
}

} // namespace

void DefinirAppuisReglements(const TxAppuisReglementsPiece& appuis) { Appuis() = appuis; }

const TxAppuisReglementsPiece& AppuisReglements() { return Appuis(); }

// Refuses anything but a draft deposit with a positive payment before writing. On success the
// caller's document is replaced by the one reloaded from the database, and its id is returned.
qint64 ValiderAcompte(TxPieceVente& piece, const TxPaiementAcompte& paiement)
{
    if (!piece.EstAcompte())
        throw EZov(Traduire(QStringLiteral("Seule une facture d'acompte se numérote avec son paiement.")));
    if (!piece.EstBrouillon())
        throw EZov(Format(Traduire(QStringLiteral("La facture d'acompte %s a déjà son numéro.")), {piece.NumeroAffiche()}));
    if (paiement.Montant <= Monnaie())
        throw EZov(Traduire(QStringLiteral("Saisissez le montant du paiement.")));
    // Work goes on in a copy, so a failed save leaves the caller's document as it was.
    TxPieceVente copie = piece;
    if (copie.CleEnregistrement.isEmpty())
        copie.CleEnregistrement = NouvelleCleEnregistrement();
    const TxPaiementAcompte p = paiement;
    qint64 id = 0;
    // The invoice and its payment commit together: a lost answer names the invoice's key.
    EnregistrerAvecCle(Connexion(), {TableDuType(copie.TypePiece), QStringLiteral("ID_PIECE"), copie.CleEnregistrement}, [&] {
        Connexion().DansTransaction([&] {
            // The invoice must be stored first: its id is what finds the instalments the payment
            // is laid on.
            id = EnregistrerValide(copie);
            PoserPaiement(copie, id, p);
        });
    });
    piece = Charger(id);
    return id;
}

// Shares a deposit in proportion to each rate's total with VAT, then splits each share into base
// and VAT. The shares add up exactly to the deposit.
QVector<TxPartAcompte> PartsAcompte(Monnaie acompte, const QVector<TxVentilationTva>& ventilation)
{
    QVector<TxPartAcompte> r;
    QVector<TxVentilationTva> taux;
    Monnaie total;
    // Rates whose base plus VAT is zero or negative get no share, so the result can be shorter
    // than the input.
    for (const TxVentilationTva& v : ventilation)
        if (v.Base + v.Tva > Monnaie()) {
            taux << v;
            total += v.Base + v.Tva;
        }
    if (acompte <= Monnaie() || total <= Monnaie())
        return r;
    Monnaie reste = acompte;
    for (int i = 0; i < taux.size(); ++i) {
        const TxVentilationTva& v = taux[i];
        // The last rate takes what is left instead of a rounded share. For 100 over totals of 120
        // at 20% and 55 at 10%, the first gets 68.57 and the last 31.43.
        const Monnaie part = i == taux.size() - 1
            ? reste
            : CentimePair(acompte.VersDouble() * (v.Base + v.Tva).VersDouble() / total.VersDouble());
        reste -= part;
        // VAT is the difference, not a second rounding, so both always add up to the share: 68.57
        // at 20% gives 57.14 and 11.43.
        const Monnaie ht = CentimePair(part.VersDouble() / (1 + v.Taux / 100));
        r.push_back({v.Taux, ht, part - ht, part});
    }
    return r;
}

// Rewrites the priced lines so that the net comes to the wanted amount. True can also mean the
// closest net below it, so a caller needing the exact figure must compare NetAPayer afterwards. On
// false the document is unchanged.
bool AjusterAcompte(TxPieceVente& piece, Monnaie montant)
{
    if (!piece.EstAcompte() || montant <= Monnaie())
        return false;
    if (piece.NetAPayer == montant)
        return true;
    // The priced lines: one, or one per rate.
    QVector<int> eligibles;
    for (int i = 0; i < piece.Lignes.size(); ++i) {
        if (!Eligible(piece.Lignes[i]))
            continue;
        // Each rate may have one priced line only, because the shares computed below come one per
        // rate.
        for (const int j : eligibles)
            if (std::fabs(piece.Lignes[j].TauxTva - piece.Lignes[i].TauxTva) <= 0.000005)
                return false;
        eligibles << i;
    }
    // Discounts, carriage, fees and free amounts would also enter the net, so a price derived from
    // the amount alone would not reach it.
    if (eligibles.isEmpty() || !piece.TotalRemisePied.EstNul() || !piece.TotalEscompte.EstNul() || !piece.PortHt.EstNul()
        || !piece.FraisHt.EstNul() || !piece.Libres[0].Montant.EstNul() || !piece.Libres[1].Montant.EstNul())
        return false;
    // Each line's base: the amount's share at its rate; the last line's
    // base takes the cents the rounding of the VAT leaves.
    QVector<Monnaie> bases;
    if (eligibles.size() == 1) {
        bases << ArrondiCentime(montant.VersDouble() / (1 + piece.Lignes[eligibles[0]].TauxTva / 100));
    } else {
        // The present amounts of the lines serve as weights; a rate left without a share makes the
        // counts differ and ends the attempt.
        const QVector<TxPartAcompte> parts = PartsAcompte(montant, VentilationTva(piece));
        if (parts.size() != eligibles.size())
            return false;
        for (const int i : eligibles) {
            Monnaie b;
            for (const TxPartAcompte& a : parts)
                if (std::fabs(a.Taux - piece.Lignes[i].TauxTva) <= 0.000005)
                    b = a.Ht;
            if (b <= Monnaie())
                return false;
            bases << b;
        }
    }
    const int eligible = eligibles.last();
    const Monnaie base = bases.last();
    const Monnaie centime = Monnaie::DepuisUnites(100);
    // Only the last line's price varies, nearest values first and at most two cents away.
    const Monnaie candidats[] = {base, base - centime, base + centime, base - centime * 2, base + centime * 2};
    bool aRepli = false;
    TxPieceVente repli;
    for (const Monnaie& prix : candidats) {
        if (prix <= Monnaie())
            continue;
        // Each trial starts from the untouched document, so nothing carries over from one price to
        // the next.
        TxPieceVente essai = piece;
        for (int k = 0; k + 1 < eligibles.size(); ++k) {
            TxLigneVente& autre = essai.Lignes[eligibles[k]];
            // With quantity 1 and no discount, the unit price is the whole amount of the line.
            autre.Quantite = 1;
            autre.Remise = 0;
            autre.PrixUnitaireHt = bases[k];
            autre.OriginePrix = QStringLiteral("MANUEL");
        }
        TxLigneVente& l = essai.Lignes[eligible];
        l.Quantite = 1;
        l.Remise = 0;
        l.PrixUnitaireHt = prix;
        l.OriginePrix = QStringLiteral("MANUEL");
        try {
            essai.CalculerTotaux();
        } catch (const EZov&) {
            continue;
        }
        if (essai.NetAPayer == montant) {
            piece = essai;
            return true;
        }
        // Some totals cannot be reached. If VAT is rounded to the cent, 10.05 at 20% has no base:
        // 8.37 gives 10.04 and 8.38 gives 10.06. The highest net below the amount is kept, here
        // 10.04, and one above it never is.
        if (essai.NetAPayer < montant && (!aRepli || essai.NetAPayer > repli.NetAPayer)) {
            repli = essai;
            aRepli = true;
        }
    }
    if (!aRepli)
        return false;
    piece = repli;
    return true;
}

// Gives the VAT of the deposits an invoice deducts, merged by rate; empty for other kinds and when
// no deposit was invoiced.
QVector<TxVentilationTva> VentilationAcomptesDeduits(const TxPieceVente& facture)
{
    QVector<TxVentilationTva> r;
    if (!facture.EstFacture() || facture.AcomptesFactures.EstNul())
        return r;
    // The deposits it deducted once stored, else those of its origin chain
    // the save will deduct (AcomptesFacturesSur).
    QVector<qint64> ids = facture.Id > 0 && !facture.EstBrouillon() ? AcomptesDeduits(facture.Id) : QVector<qint64>();
    if (ids.isEmpty()) {
        const QString table = TableDuType(facture.TypePiece);
        const QString type = TypeDuCote(QStringLiteral("ACOCLI"), facture.EstAchat());
        qint64 origine = facture.IdPieceOrigine;
        // Climbs from origin to origin, collecting the valid deposits issued from each. The limit
        // of four steps also ends the walk if the links form a circle.
        for (int etape = 0; etape < 4 && origine > 0; ++etape) {
            auto q = Connexion().Requete(QStringLiteral("SELECT ID_PIECE FROM ") + table
                                         + QStringLiteral(" WHERE TYPE_PIECE = ? AND ID_PIECE_ORIGINE = ? AND ETAT = 'VALIDE' "
                                                          "AND UPPER(TRIM(COALESCE(SUIVI, ''))) <> 'ANNULE' ORDER BY ID_PIECE"));
            q->LierPositions({type, origine});
            for (bool l = q->Ouvrir(); l; l = q->Suivant())
                ids << q->Champ(0).Entier64();
            // Releases the query before the next one runs on the connection.
            q.reset();
            origine = Connexion().ScalaireInt64(QStringLiteral("SELECT COALESCE(ID_PIECE_ORIGINE, 0) FROM ") + table
                                                    + QStringLiteral(" WHERE ID_PIECE = ?"),
                                                {origine}, 0);
        }
    }
    for (const qint64 id : ids) {
        const TxPieceVente a = Charger(id);
        if (!a.Existant)
            continue;
        for (const TxVentilationTva& v : VentilationTva(a)) {
            bool vu = false;
            // Rates closer than the tolerance are one rate: bases of 100 and 50 at 20% become a
            // single entry of 150.
            for (TxVentilationTva& d : r)
                if (std::fabs(d.Taux - v.Taux) <= 0.000005) {
                    d.Base += v.Base;
                    d.Tva += v.Tva;
                    vu = true;
                }
            if (!vu)
                r << v;
        }
    }
    return r;
}

// The out values are cleared first, so an early false leaves them empty. When the origin exists
// they are filled whatever the answer, ready for a message.
bool AcompteDepasseOrigine(const TxPieceVente& piece, Monnaie montant, QString& libelleOrigine, Monnaie& totalOrigine,
                           Monnaie& dejaFacture)
{
    libelleOrigine.clear();
    totalOrigine = Monnaie();
    dejaFacture = Monnaie();
    if (!piece.EstAcompte() || piece.IdPieceOrigine <= 0)
        return false;
    const TxPieceVente origine = Charger(piece.IdPieceOrigine);
    if (!origine.Existant)
        return false;
    libelleOrigine = NomType(origine.TypePiece, 0) + u' ' + origine.NumeroAffiche();
    totalOrigine = origine.TotalTtc;
    // Leaves out the document itself, so that a stored deposit is not counted on top of the amount
    // being tested.
    const Monnaie somme = Connexion().ScalaireDevise(
        QStringLiteral("SELECT COALESCE(SUM(TOTAL_TTC), 0) FROM ") + TableDeId(origine.Id)
            + QStringLiteral(" WHERE TYPE_PIECE = ? AND ID_PIECE_ORIGINE = ? AND ETAT = 'VALIDE' AND "
                             "UPPER(TRIM(COALESCE(SUIVI, ''))) <> 'ANNULE' AND ID_PIECE <> ?"),
        {piece.TypePiece, origine.Id, piece.Id}, Monnaie());
    dejaFacture = ArrondiCentime(somme.VersDouble());
    // Reaching the total exactly is allowed: with 1000 on the origin and 300 invoiced, 700 gives
    // false and 800 gives true.
    return totalOrigine < montant + dejaFacture;
}

// Without the needed callbacks the list is simply empty, unlike PoserPaiement, which raises.
QVector<TxReglementPiece> ReglementsAffectes(qint64 idPiece)
{
    QVector<TxReglementPiece> r;
    const TxAppuisReglementsPiece& a = Appuis();
    if (idPiece <= 0 || !a.EcheancesDuDocument || !a.AffectationsDeLEcheance || !a.Lire)
        return r;
    const bool achat = EstIdAchat(idPiece);
    QVector<qint64> vus;
    for (const TxEcheanceAPayer& e : a.EcheancesDuDocument(achat, idPiece))
        for (const TxAffectationPiece& af : a.AffectationsDeLEcheance(achat, e.Id)) {
            // One payment can cover several instalments of the document; it is read and listed
            // once.
            if (vus.contains(af.IdReglement))
                continue;
            vus << af.IdReglement;
            const TxReglementPiece reg = a.Lire(achat, af.IdReglement);
            if (reg.Existant)
                r << reg;
        }
    return r;
}

QVector<TxReglementPiece> ReglementsDisponibles(int32_t idTiers, bool achat)
{
    QVector<TxReglementPiece> r;
    if (idTiers <= 0 || !Appuis().DuTiers)
        return r;
    // Keeps live receipts and disbursements that still have a positive part to allocate, the ones
    // ValiderAcompte can take as an existing payment.
    for (const TxReglementPiece& reg : Appuis().DuTiers(achat, idTiers))
        if ((reg.Nature == QLatin1String("ENCAISSEMENT") || reg.Nature == QLatin1String("DECAISSEMENT")) && !reg.Annule
            && reg.SupprimeLe.EstVide() && reg.Montant > Monnaie() && reg.NonAffecte > Monnaie())
            r << reg;
    return r;
}

// The id decides both the table and the deposit type, so sales and purchases use the same query.
// The result is in id order.
QVector<qint64> AcomptesDeduits(qint64 idPiece)
{
    QVector<qint64> r;
    if (idPiece <= 0)
        return r;
    auto q = Connexion().Requete(QStringLiteral("SELECT ID_PIECE FROM ") + TableDeId(idPiece)
                                 + QStringLiteral(" WHERE ID_DEDUITE_PAR = :F AND TYPE_PIECE = :T ORDER BY ID_PIECE + 0"));
    q->Lier(QStringLiteral("F"), idPiece);
    q->Lier(QStringLiteral("T"), EstIdAchat(idPiece) ? QStringLiteral("ACOFOU") : QStringLiteral("ACOCLI"));
    for (bool ok = q->Ouvrir(); ok && !q->Eof(); q->Suivant())
        r << q->Champ(0).Entier64();
    return r;
}

} // namespace zov::TxPiecesVente
