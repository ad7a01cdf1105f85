/*
 * Refuses a sales or purchase document that breaks a rule, and applies a change of follow-up to a
 * stored one. Controler goes from the general to the particular: type, header, discounts, each
 * non-empty line, then VAT codes and exemption grounds once the document is numbered, and
 * quantities when it is validated. Each check ends in Refuser, which throws, so the user sees the
 * first broken rule and later checks may rely on the earlier ones. ControlerSuivi stands apart: it
 * loads the stored document itself and, for a cancellation, goes on to undo effects and release
 * origins, so it needs the caller's transaction.
 */
#include "data/documents/ControlesPiece.h"

#include "core/Connexion.h"
#include "core/DroitsEnVigueur.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Session.h"
#include "core/Types.h"
#include "data/catalogue/Article.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/CrochetsModules.h"
#include "data/documents/EffetsPiece.h"
#include "data/documents/ExonerationsPiece.h"
#include "data/documents/OriginesPiece.h"
#include "data/documents/TvaPiece.h"

#include <cmath>

namespace zov::TxPiecesVente {

namespace {

// Throws in every case, which is why the checks below need no else or return after it. A text
// passed with values goes through Format and writes a literal percent as "%%"; a text without
// values writes a plain "%".
[[noreturn]] void Refuser(const char* texte, const QVariantList& valeurs = {})
{
    // A text without values may hold a plain "%".
    const QString t = Traduire(QString::fromUtf8(texte));
    throw EZov(valeurs.isEmpty() ? t : Format(t, valeurs));
}

// Codes are compared trimmed and without regard to case, so " client " equals "CLIENT".
bool Est(const QString& texte, const char* code)
{
    return Rogner(texte).compare(QLatin1String(code), Qt::CaseInsensitive) == 0;
}

// Blank, or one of the three places, the surrounding blanks counting.
bool LieuValide(const QString& lieu)
{
    if (Rogner(lieu).isEmpty())
        return true;
    for (const char* c : {"SOCIETE", "CLIENT", "FOURNISSEUR"})
        if (lieu.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Both ends are allowed: 0 and 100 pass, 100.01 does not.
bool HorsPourcent(double v) { return v < 0 || v > 100; }

// "0.##" in the program's number format.
QString Deux(double v)
{
    // Fixed notation with two decimals, then trailing zeros and a bare point are dropped: 12.50
    // gives "12.5" and 10.00 gives "10". The loop stops once the point is gone, so the zero of
    // "10" stays.
    QString t = QString::number(v, 'f', 2);
    while (t.contains(u'.') && (t.endsWith(u'0') || t.endsWith(u'.')))
        t.chop(1);
    // A tiny negative such as -0.001 is rounded to "-0.00" and trimmed to "-0"; it is shown as
    // "0".
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t.replace(u'.', SeparateurDecimal);
}

// A negative quantity stands on a line the vehicle trade wrote, or on a
// purchase invoice line that gives back part of its origin.
bool NegatifAdmis(const TxPieceVente& piece, const TxLigneVente& l)
{
    return !Rogner(l.LienModule).isEmpty() || (piece.EstAchat() && piece.EstFacture() && l.IdLigneOrigine >= 1);
}

// An internal transfer has no customer and exactly one vehicle, which must belong to the garage,
// meaning that its record carries no customer.
void ControlerCession(const TxPieceVente& piece)
{
    if (piece.IdTiers > 0)
        Refuser("Une cession interne n'a pas de client.");
    if (piece.Vehicules.size() != 1 || piece.Vehicules.first().IdVehicule <= 0)
        Refuser("Une cession interne porte un véhicule du garage, et un seul : choisissez-le.");
    const int32_t idVehicule = piece.Vehicules.first().IdVehicule;
    const bool aUnClient =
        Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM VEHICULES WHERE ID_VEHICULE = ? AND ID_CLIENT IS NOT NULL"),
                                   {idVehicule}, 0)
        > 0;
    if (!aUnClient)
        return;
    // A stored transfer that already carries this vehicle may still be saved after the vehicle has
    // received a customer. The rule therefore blocks only a new document or a newly chosen
    // vehicle.
    const bool dejaPorte = piece.Existant && piece.Id > 0
        && Connexion().ScalaireEntier(
               QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_VEHICULES WHERE ID_PIECE = ? AND ID_VEHICULE = ?"),
               {piece.Id, idVehicule}, 0)
            > 0;
    if (!dejaPorte)
        Refuser("Ce véhicule a un client : une cession interne se fait sur un véhicule du garage, dont la fiche n'a pas "
                "de client.");
}

void ControlerEnTete(const TxPieceVente& piece)
{
    const QString genre = LibelleType(piece.TypePiece);
    // The reasons are tried from the most specific to the most general. A validated delivery or
    // return taken up by another document names that document, because deleting it while
    // provisional reopens this one; the plain "validated" message would hide that way out.
    if (!piece.Modifiable()) {
        if (piece.EstValidee() && (piece.EstLivraison() || piece.EstRetour())) {
            const QString issus = DocumentsIssus(piece.Id);
            if (!issus.isEmpty())
                Refuser("%s %s ne se modifie plus : un autre document l'a pris (%s). Supprimer ce document tant qu'il "
                        "est provisoire le rend de nouveau modifiable.",
                        {genre, piece.NumeroAffiche(), issus});
        }
        if (piece.EstValidee())
            Refuser("%s %s est validée depuis le %s : elle ne se modifie plus. Une facture ou un avoir se corrigent par "
                    "un avoir ; un bon s'annule et se refait.",
                    {genre, piece.NumeroAffiche(), piece.ValideeLe.VersDate().toString(QStringLiteral("dd/MM/yyyy"))});
        Refuser("Ce document est transféré ou remplacé par une version suivante : il ne se modifie plus.");
    }
    if (piece.EstAvoir() && !Est(piece.NatureAvoir, "MARCHANDISE") && !Est(piece.NatureAvoir, "FINANCIER"))
        Refuser("Un avoir est marchandise (elle rentre en stock) ou financier.");
    // Dates are compared without their time, so a delivery on the day of the document passes
    // whatever the hours. An empty delivery date sets no condition.
    if ((piece.EstDevis() || piece.EstCommande()) && !piece.DateLivraison.EstVide()
        && piece.DateLivraison.SansHeure() < piece.DatePiece.SansHeure())
        Refuser("La date de livraison précède la date du document.");
    if (piece.EstCession())
        ControlerCession(piece);
    else if (piece.IdTiers < 1)
        Refuser(piece.EstAchat() ? "Choisissez le fournisseur." : "Choisissez le client.");
    if (piece.EstAchat()) {
        if (Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TIERS_FOURNISSEUR WHERE ID_TIERS = ?"),
                                       {piece.IdTiers}, 0)
            == 0)
            Refuser("Ce tiers n'est pas un fournisseur.");
        // A default Monnaie() serves as zero in these comparisons; a forced VAT of exactly zero is
        // accepted.
        if (piece.TotalTvaForce < Monnaie())
            Refuser("La TVA forcée n'est pas négative.");
        if (!LieuValide(piece.ModeLivraison))
            Refuser("Le mode de livraison est la société, un client ou le fournisseur.");
    }
    if (piece.DatePiece.EstVide())
        Refuser("La date du document est obligatoire.");
    if (!piece.DateValidite.EstVide() && piece.DateValidite.SansHeure() < piece.DatePiece.SansHeure())
        Refuser("La date de validité précède la date du devis.");
    if (HorsPourcent(piece.RemisePied) || HorsPourcent(piece.EscomptePied))
        Refuser("Une remise ou un escompte en pied va de 0 à 100 %.");
    if (piece.PortHt < Monnaie() || piece.FraisHt < Monnaie() || piece.Acompte < Monnaie())
        Refuser("Le port, les frais et l'acompte ne sont pas négatifs.");
    if (piece.RemisePiedMontant < Monnaie() || HorsPourcent(piece.AcompteTaux))
        Refuser("Une remise en montant n'est pas négative ; un acompte en taux va de 0 à 100 %.");
    // Unlike the discounts above, a free footer line may carry a negative rate, hence the test on
    // the absolute value.
    for (const TxLigneLibre& l : piece.Libres)
        if (std::fabs(l.Taux) > 100 || l.Libelle.size() > 60)
            Refuser("Une ligne libre du pied : un taux de -100 à 100 %, un libellé de 60 caractères au plus.");
    // Applies to a plain save as well as to validation: once a number is given, the last article
    // line cannot be removed.
    if (!Rogner(piece.Numero).isEmpty() && piece.NbLignesArticle() == 0)
        Refuser("Un document numéroté garde au moins une ligne de vente.");
}

void ControlerLigne(const TxPieceVente& piece, const TxLigneVente& l)
{
    const QString nom = LibelleLigne(l);
    // A discount line is checked before the early return below, since the remaining rules concern
    // article lines only.
    if (l.EstRemise() && HorsPourcent(l.Remise))
        Refuser("%s : la remise va de 0 à 100 %%.", {nom});
    if (!l.EstArticle())
        return;
    if (l.Quantite < 0 && !NegatifAdmis(piece, l))
        Refuser("%s : la quantité n'est pas négative.", {nom});
    if (l.PrixUnitaireHt < Monnaie())
        Refuser("%s : un prix n'est pas négatif.", {nom});
    if (HorsPourcent(l.Remise))
        Refuser("%s : la remise va de 0 à 100 %%.", {nom});
    // Only the first range is required here; a missing second one is not refused.
    if (TypeGamme(l.TypeArticle) && l.IdLigneGamme1 <= 0)
        Refuser("%s : cet article est à gammes, choisissez sa combinaison (taille, couleur…).", {nom});
    if (piece.EstAchat()) {
        if (!LieuValide(l.Destination))
            Refuser("%s : la destination est la société, un client ou le fournisseur.", {nom});
        // The customer is required on a direct delivery because the destination code alone does
        // not say where the goods go.
        if (Est(l.Destination, "CLIENT") && l.IdTiersDestination < 1)
            Refuser("%s : une ligne livrée directement dit chez quel client.", {nom});
    }
}

// A numbered document taxes every priced line under a code: an exempt
// category gives its own, never none.
void ControlerTvaLignes(const TxPieceVente& piece)
{
    for (const TxLigneVente& l : piece.Lignes) {
        if (!TvaManquante(piece, l))
            continue;
        // Both branches refuse the line; only the advice differs. If the category is exempt and
        // supplies no code, the remedy lies in the category settings, otherwise the user picks a
        // rate on the line.
        const QString categorie = Rogner(CategorieDuDocument(piece));
        QString code;
        if (CategorieExoneree(categorie, code) && Rogner(code).isEmpty())
            Refuser("La catégorie « %s » n'est pas soumise à la TVA et ne donne aucun taux : choisissez son taux "
                    "d'exonération dans Administration ▸ Catégories achats et ventes.",
                    {categorie});
        Refuser("La ligne « %s » n'a pas de taux de TVA : choisissez-en un.", {LibelleLigne(l)});
    }
}

} // namespace

void ControlerRemises(const TxPieceVente& piece, double remiseMax)
{
    // A negative maximum means no limit. The small tolerance absorbs floating-point error, so a
    // discount stored as 10.000001 still passes a maximum of 10.
    const auto admise = [remiseMax](double remise) { return remiseMax < 0 || remise <= remiseMax + 0.00001; };
    if (!admise(piece.RemisePied))
        Refuser("La remise de pied dépasse votre maximum de %s %%.", {Deux(remiseMax)});
    // Only lines whose price origin is MANUEL are held to the maximum; a discount that comes from
    // another price origin may exceed it. The footer discount is checked in all cases.
    for (const TxLigneVente& l : piece.Lignes)
        if (!l.EstVide() && l.EstArticle() && Est(l.OriginePrix, "MANUEL") && !admise(l.Remise))
            Refuser("%s : la remise dépasse votre maximum de %s %%.", {LibelleLigne(l), Deux(remiseMax)});
}

void Controler(const TxPieceVente& piece, bool valider)
{
    if (!EstTypeConnu(piece.TypePiece))
        Refuser("Type de document de vente inconnu.");
    ControlerEnTete(piece);
    ControlerRemises(piece, Session().RemiseMax());
    for (const TxLigneVente& l : piece.Lignes)
        if (!l.EstVide())
            ControlerLigne(piece, l);
    // True when validation is about to number the document, or when it is already numbered and no
    // longer a draft. Drafts can thus be saved with VAT codes or exemption grounds still missing.
    const bool numerote = valider || (!piece.EstBrouillon() && !Rogner(piece.Numero).isEmpty());
    if (numerote)
        ControlerTvaLignes(piece);
    // What numbers for good cites no ground whose conditions fail.
    if (numerote && FondementsExiges(piece))
        if (const QStringList manques = FondementsManquants(piece); !manques.isEmpty())
            throw EZov(manques.first());
    if (!valider)
        return;
    if (piece.NbLignesArticle() == 0)
        Refuser("Un document sans ligne d'article ne se valide pas.");
    for (const TxLigneVente& l : piece.Lignes) {
        // Lines marked NonCompris may keep an empty quantity.
        if (!l.EstArticle() || l.EstVide() || l.NonCompris)
            continue;
        // Zero is refused even where a negative quantity is admitted: -2 passes on a line accepted
        // by NegatifAdmis, 0 passes on none.
        if (l.Quantite <= 0 && !(l.Quantite < 0 && NegatifAdmis(piece, l)))
            Refuser("%s : saisissez la quantité.", {LibelleLigne(l)});
    }
}

void ControlerSuivi(qint64 idPiece, const QString& nouveauSuivi)
{
    const TxPieceVente stockee = Charger(idPiece);
    // Quotes, drafts and documents not found are left alone: any follow-up is accepted and nothing
    // is undone.
    if (!stockee.Existant || stockee.EstDevis() || stockee.EstBrouillon())
        return;
    const QString genre = LibelleType(stockee.TypePiece);
    const QString numero = stockee.NumeroAffiche();
    const bool annuler = Est(nouveauSuivi, "ANNULE");
    // Cancellation is final. Cancelling again returns here without effect, so stock and origins
    // are not given back twice.
    if (Est(stockee.Suivi, "ANNULE")) {
        if (!annuler)
            Refuser("%s %s est annulée : elle ne revient pas, elle se refait.", {genre, numero});
        return;
    }
    if (!annuler)
        return;
    if (stockee.EstFacture() || stockee.EstAvoir() || stockee.EstAcompte() || stockee.EstAvoirAcompte())
        Refuser("%s %s ne s'annule pas : une facture ou un avoir se corrige par un avoir (D33).", {genre, numero});
    // Counts the documents made from this one that still stand; drafts and cancelled ones do not
    // block. COALESCE matters because a NULL follow-up compared with <> would yield unknown in
    // SQL, and a living document would be left out of the count.
    const int vivants = Connexion().ScalaireEntier(
        QStringLiteral("SELECT COUNT(*) FROM ") + TableDeId(idPiece) + QStringLiteral(" D WHERE ")
            + ConditionIssuesDe(idPiece, QStringLiteral("D"))
            + QStringLiteral(" AND D.ETAT <> 'BROUILLON' AND UPPER(TRIM(COALESCE(D.SUIVI, ''))) <> 'ANNULE'"),
        {}, 0);
    if (vivants > 0)
        Refuser("%s %s a donné d'autres documents : annulez-les d'abord.", {genre, numero});
    // Cancelling takes its stock back.
    const TxDroitEnVigueur droit(CleDroits(stockee.TypePiece), dModifier);

    // All refusals come before this point, so the undoing starts only for a cancellation that is
    // allowed. The right object declared above stays alive until the function returns and so
    // covers the hook and the releases too.
    AnnulerEffets(stockee, idPiece, Format(Traduire(QStringLiteral("%s %s annulé")), {genre, numero}), true, true);
    if (!stockee.EstAchat() && xModuleAnnulation)
        xModuleAnnulation(idPiece, stockee);
    // Each origin is released from this document once its effects are undone.
    for (const TxOrigineDe& o : Origines(idPiece))
        LibererBon(o.IdPiece, idPiece);
}

} // namespace zov::TxPiecesVente
