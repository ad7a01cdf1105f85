/*
 * Tells whether a document has to justify the VAT it does not charge, and lists in sentences ready
 * for the user what is lacking. FondementsManquants takes the zero-rate codes of the document,
 * looks up the condition tied to each and tests it against the customer's VAT number, the zone of
 * the billing country or the company's franchise. It does not consult FondementsExiges, so the
 * caller puts the two answers together. An empty list means that nothing was found lacking.
 */
#include "data/documents/ExonerationsPiece.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/TacheFond.h"
#include "core/Types.h"
#include "data/documents/TvaPiece.h"
#include "data/reference/MotifsTva.h"
#include "data/reference/Tva.h"
#include "data/reference/TvaIntracom.h"

namespace zov::TxPiecesVente {

namespace {

// The sentence is translated with its %s still in place and the values are put in afterwards, so
// the translation key does not vary with the customer or the code.
QString Phrase(const char* texte, const QVariantList& valeurs) { return Format(Traduire(QString::fromUtf8(texte)), valeurs); }

// The first name that is not blank wins: the customer's, then the billing address's, then the
// customer code.
QString NomClient(const TxPieceVente& p)
{
    for (const QString& n : {p.NomTiers, p.Facturation.Nom, p.CodeTiers})
        if (!Rogner(n).isEmpty())
            return Rogner(n);
    return Traduire(QStringLiteral("sans nom"));
}

// The two facts the conditions test. An empty text covers both a value not filled in and one not
// found.
struct TxClientTva {
    QString NumeroTva;
    QString Zone; // of the billing country: FR, UE, DOM_TOM, HORS_UE; empty when unknown
};

TxClientTva LireClient(const TxPieceVente& p)
{
    TxConnexion& c = ConnexionCourante();
    TxClientTva r;
    // The number is read from the customer's file as it stands now; the document keeps no say in
    // it. Without a customer id it stays empty.
    if (p.IdTiers > 0)
        r.NumeroTva = Rogner(c.ScalaireChaine(QStringLiteral("SELECT NUMERO_TVA FROM TIERS WHERE ID_TIERS = ?"), {p.IdTiers},
                                              QString()));
    const QString pays = Rogner(p.Facturation.Pays);
    // The zone follows the billing country, not the delivery one. Capitals let the conditions
    // compare it directly with FR and UE.
    if (!pays.isEmpty())
        r.Zone = Rogner(c.ScalaireChaine(QStringLiteral("SELECT ZONE FROM PAYS WHERE CODE = ?"), {pays}, QString())).toUpper();
    return r;
}

// A counted amount carries VAT: under the franchise none may.
QString PremiereTaxee(const TxPieceVente& p)
{
    // Lines are searched before the charges, and the first hit is enough for the message. A
    // counted article line of 100.00 at 20 % is returned; the same line at 0 %, or a zero amount
    // at 20 %, is passed over.
    for (const TxLigneVente& l : p.Lignes)
        if (l.EstArticle() && l.Compte() && !l.MontantHt.EstNul() && l.TauxTva > 0)
            return LibelleLigne(l);
    // The order counts: entries 2 and 3 have no fixed name and are matched to Libres[0] and
    // Libres[1] by i - 2 in the loop below.
    const struct {
        Monnaie Montant;
        double Taux;
        const char* Nom;
    } charges[] = {{p.PortHt, p.PortTauxTva, "Port"},
                   {p.FraisHt, p.FraisTauxTva, "Frais de facturation"},
                   {p.Libres[0].Montant, p.Libres[0].TauxTva, nullptr},
                   {p.Libres[1].Montant, p.Libres[1].TauxTva, nullptr}};
    for (int i = 0; i < 4; ++i)
        if (!charges[i].Montant.EstNul() && charges[i].Taux > 0)
            return charges[i].Nom ? Traduire(QString::fromUtf8(charges[i].Nom))
                                  : (Rogner(p.Libres[i - 2].Libelle).isEmpty() ? Traduire(QStringLiteral("Autre montant"))
                                                                               : Rogner(p.Libres[i - 2].Libelle));
    return {};
}

} // namespace

// Invoices and deposits always have to. A credit note has to only when it stands alone: with an
// origin document, this function asks nothing of it. Purchases never do.
bool FondementsExiges(const TxPieceVente& piece)
{
    if (piece.EstAchat())
        return false;
    if (piece.EstFacture() || piece.EstAcompte())
        return true;
    return (piece.EstAvoir() || piece.EstAvoirAcompte()) && piece.IdPieceOrigine <= 0;
}

QStringList FondementsManquants(const TxPieceVente& piece)
{
    QStringList r;
    if (piece.EstAchat() || piece.EstCession())
        return r;
    // Kept for two uses: the search for a taxed amount just below, and the franchise condition at
    // the end.
    const bool franchise = SousFranchise(piece);
    if (franchise) {
        const QString taxee = PremiereTaxee(piece);
        if (!taxee.isEmpty())
            r << Phrase("La société est en franchise en base de TVA : « %s » porte de la TVA. Donnez à la franchise son "
                        "code de TVA au taux nul (Administration ▸ Taux de TVA), que chaque ligne prend.",
                        {taxee});
    }
    // Returns `r` rather than an empty list, so the franchise message above is not lost when no
    // zero-rate code is present.
    const QStringList codes = CodesTvaNulle(piece);
    if (codes.isEmpty())
        return r;
    const QVector<TxCodeTvaMotif> motifs = LireCodesTvaMotifs();
    const QString client = NomClient(piece);
    bool clientLu = false;
    TxClientTva c;
    // Reads the customer at the first condition that needs it. The flag, not an empty number,
    // tells that the read was done: a customer without a number would otherwise be read again for
    // each code.
    const auto lireClient = [&] {
        if (!clientLu)
            c = LireClient(piece);
        clientLu = true;
    };
    for (const QString& code : codes) {
        const TxCodeTvaMotif* m = CodeTvaMotif(motifs, code);
        // A code with no entry among the loaded ones states no condition, so nothing is asked of
        // it.
        if (!m)
            continue;
        switch (m->Condition()) {
        case TxConditionExoneration::ceAucune:
            break;
        // The tests go from missing to invalid to French, and only the first failure is reported.
        // AutreEtat is thus asked only of a number already found valid.
        case TxConditionExoneration::ceNumeroTvaAutreEtat:
            lireClient();
            if (c.NumeroTva.isEmpty())
                r << Phrase("Le client « %s » n'a pas de numéro de TVA : la livraison intracommunautaire exonérée (code de "
                            "TVA %s) suppose un client identifié à la TVA dans un autre État membre de l'Union européenne. "
                            "Saisissez son numéro sur sa fiche, ou facturez la TVA française.",
                            {client, code});
            else if (!TxTvaIntracom::Valide(c.NumeroTva))
                r << Phrase("Le numéro de TVA « %s » du client « %s » n'est pas un numéro valide d'un État membre de l'Union "
                            "européenne : la livraison intracommunautaire exonérée (code de TVA %s) suppose un client "
                            "identifié à la TVA dans un autre État membre. Corrigez son numéro sur sa fiche, ou facturez la "
                            "TVA française.",
                            {c.NumeroTva, client, code});
            else if (!TxTvaIntracom::AutreEtat(c.NumeroTva))
                r << Phrase("Le numéro de TVA « %s » du client « %s » est français : la livraison intracommunautaire "
                            "exonérée (code de TVA %s) suppose un client identifié dans un autre État membre de l'Union "
                            "européenne. Facturez la TVA française.",
                            {c.NumeroTva, client, code});
            break;
        // Looser than the case above: a valid number is enough here, a French one included.
        case TxConditionExoneration::ceNumeroTva:
            lireClient();
            if (c.NumeroTva.isEmpty())
                r << Phrase("Le client « %s » n'a pas de numéro de TVA : l'autoliquidation (code de TVA %s) suppose un "
                            "client identifié à la TVA. Saisissez son numéro sur sa fiche, ou facturez la TVA.",
                            {client, code});
            else if (!TxTvaIntracom::Valide(c.NumeroTva))
                r << Phrase("Le numéro de TVA « %s » du client « %s » n'est pas un numéro valide d'un État membre de l'Union "
                            "européenne : l'autoliquidation (code de TVA %s) suppose un client identifié à la TVA. Corrigez "
                            "son numéro sur sa fiche, ou facturez la TVA.",
                            {c.NumeroTva, client, code});
            break;
        // An unknown zone is refused too, since nothing then shows the customer to be outside the
        // Union. DOM_TOM and HORS_UE pass.
        case TxConditionExoneration::ceHorsUe:
            lireClient();
            if (c.Zone.isEmpty())
                r << Phrase("Le pays du client « %s » manque ou n'est pas connu : l'exportation exonérée (code de TVA %s) ne "
                            "vaut que pour un client hors de l'Union européenne. Choisissez le pays de son adresse de "
                            "facturation.",
                            {client, code});
            else if (c.Zone == u"FR" || c.Zone == u"UE")
                r << Phrase(c.Zone == u"FR" ? "Le client « %s » est en France : l'exportation exonérée (code de TVA %s) ne "
                                              "vaut que pour un client hors de l'Union européenne. Facturez la TVA."
                                            : "Le client « %s » est dans l'Union européenne : l'exportation exonérée (code "
                                              "de TVA %s) ne vaut que pour un client hors de l'Union. Facturez la TVA, ou "
                                              "la livraison intracommunautaire à un client identifié à la TVA.",
                            {client, code});
            break;
        case TxConditionExoneration::ceFranchise:
            // Either the document or the company's setting is enough to accept the code; the
            // message appears only when both say no.
            if (!franchise && !TxTvas::SocieteEnFranchise())
                r << Phrase("La société n'est pas en franchise en base de TVA : le code de TVA %s (article 293 B du CGI) ne "
                            "vaut que sous ce régime. Choisissez le taux de la ligne, ou le régime de la société "
                            "(Administration ▸ Renseignements généraux).",
                            {code});
            break;
        }
    }
    return r;
}

} // namespace zov::TxPiecesVente
