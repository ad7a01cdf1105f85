/*
 * Gathers the French reasons that keep a sales document from leaving as an e-invoice, and sifts
 * the conversion's notes for the user. Bloquants goes from the document to its context, the
 * seller, the buyer and last the converted invoice, adding a sentence for each failed test so that
 * they can be mended together. A document taken over from another program is the exception and
 * ends the checks at once. Remarques reads the same Manques list and drops the notes on subjects
 * that the blocking tests deal with, so its fragments and those tests must be kept in step.
 */
#include "einvoice/Eligibilite.h"

#include "core/Types.h"
#include "data/documents/NouvellePiece.h"

namespace zov::TxFactureElectronique {

namespace {

bool Egal(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

} // namespace

// The match is exact, case and blanks included: "faccli" gives an empty code, which callers read
// as a type outside e-invoicing. MotifRetenue trims the type before asking.
QString CodeType(const QString& typePiece)
{
    if (typePiece == u"FACCLI")
        return QStringLiteral("380");
    if (typePiece == u"AVOCLI")
        return QStringLiteral("381");
    if (typePiece == u"ACOCLI")
        return QStringLiteral("386");
    if (typePiece == u"AVACLI")
        return QStringLiteral("503");
    return {};
}

QString NomLogiciel(const QString& reprise)
{
    if (Egal(reprise, "TRALMO"))
        return QStringLiteral("Tralmo");
    if (Egal(reprise, "BATIGEST"))
        return QStringLiteral("Batigest");
    return reprise;
}

QStringList Bloquants(const TxPieceVente& piece, const TxFeContexte& contexte, const TxFacture& facture, DateHeure aujourdhui)
{
    // Returned alone, because mending any other point would not let such a document leave.
    if (!contexte.Reprise.isEmpty())
        return {QStringLiteral("Document repris du logiciel %1, qui l'a déjà émis : il ne part jamais en facture électronique, "
                               "même validé dans Zov Rorade.")
                    .arg(NomLogiciel(contexte.Reprise))};
    QStringList r;
    if (CodeType(piece.TypePiece).isEmpty())
        r << QStringLiteral("Seules une facture, un avoir, une facture d'acompte et un avoir d'acompte partent en facture électronique.");
    // The number is trimmed first, so one made of blanks counts as missing.
    if (piece.EstBrouillon() || Rogner(piece.Numero).isEmpty())
        r << QStringLiteral("Un brouillon n'a pas encore de numéro : enregistrez-le d'abord.");
    if (Egal(Rogner(piece.Suivi), "ANNULE"))
        r << QStringLiteral("Un document annulé ne part pas.");
    // Both dates lose their time of day: an invoice dated today at 18:00 passes at 09:00, and one
    // dated tomorrow is held back.
    const DateHeure jour = (aujourdhui.EstVide() ? TxPiecesVente::MaintenantPieces() : aujourdhui).SansHeure();
    if (facture.DateEmission.SansHeure() > jour)
        r << QStringLiteral("La facture est datée du %1, après aujourd'hui : une plateforme refuse une facture datée dans le futur. "
                            "Elle partira à cette date.")
                 .arg(facture.DateEmission.VersDate().toString(QStringLiteral("dd/MM/yyyy")));
    // A private customer takes precedence over the e-reporting circuit, so at most one of the two
    // sentences is given. Either flag also skips the buyer's checks below.
    const bool particulier = Egal(contexte.ClientStatut, "PARTICULIER");
    const bool ereporting = !particulier && Egal(contexte.CircuitFe, "EREPORTING");
    if (particulier)
        r << QStringLiteral("Vente à un particulier : elle relève de l'e-reporting, pas de la facture électronique.");
    else if (ereporting)
        r << QStringLiteral("Client établi hors de France : la vente relève de l'e-reporting, pas de la facture électronique.");
    // In the sandbox the seller's SIREN must be present but its check digit is not tested; the
    // buyer's follows the same rule.
    const TxFePartie& v = facture.Vendeur;
    if (v.IdentifiantLegal.EstVide())
        r << QStringLiteral("Le SIREN de la société manque (Administration ▸ Renseignements généraux).");
    else if (!contexte.BacASable && !SirenValide(v.IdentifiantLegal.Valeur))
        r << QStringLiteral("Le SIREN de la société est invalide (clé de contrôle).");
    // A company under the franchise regime may leave without a VAT number.
    if (Rogner(v.NumeroTva).isEmpty() && !RegimeEnFranchise(contexte.RegimeTva))
        r << QStringLiteral("Le numéro de TVA de la société manque (Administration ▸ Renseignements généraux).");
    if (v.AdresseElectronique.EstVide())
        r << QStringLiteral("L'adresse de la société dans l'annuaire de la facturation électronique manque (Administration ▸ "
                            "Renseignements généraux, page Facturation électronique).");
    if (!particulier && !ereporting) {
        const TxFePartie& a = facture.Acheteur;
        // A missing address and an inactive one exclude each other, so the address gives one
        // sentence at most.
        if (a.AdresseElectronique.EstVide())
            r << QStringLiteral("L'adresse de facturation électronique du client manque (fiche du client, onglet Adresses de "
                                "facturation électronique) : la plateforme ne saurait pas à qui la remettre.");
        else if (contexte.ClientAdresseInactive)
            r << QStringLiteral("L'adresse de facturation électronique du client (%1) n'était plus active dans l'annuaire à sa "
                                "dernière vérification : vérifiez-la, ou choisissez-en une autre (fiche du client, onglet "
                                "Adresses de facturation électronique).")
                     .arg(a.AdresseElectronique.Valeur);
        // The identifier is held to the SIREN rules for type 1 alone; another type adds no reason
        // here.
        if (contexte.ClientTypeIdentifiant == 1) {
            if (a.IdentifiantLegal.EstVide())
                r << QStringLiteral("Le SIREN du client manque (fiche du client, en-tête).");
            else if (!contexte.BacASable && !SirenValide(a.IdentifiantLegal.Valeur))
                r << QStringLiteral("Le SIREN du client est invalide (clé de contrôle).");
        }
    }
    // 381 and 503 are the codes CodeType gives to AVOCLI and AVACLI. One earlier invoice is enough
    // to pass.
    if ((facture.TypeCode == u"381" || facture.TypeCode == u"503") && facture.FacturesAnterieures.isEmpty())
        r << QStringLiteral("L'avoir ne cite pas la facture qu'il corrige : il doit venir d'une facture, ou d'un bon de retour déjà "
                            "facturé.");
    // The "ÉCART" prefix is what turns a note into a blocking reason. If its wording changed where
    // the notes are made, a gap in the totals would no longer block here.
    for (const QString& m : facture.Manques)
        if (m.startsWith(QStringLiteral("ÉCART")))
            r << QStringLiteral("La facture ne reprend pas les totaux du document (") + m + QStringLiteral(") : signalez-le au support.");
    for (const QString& m : SansAvertissements(ControlerFacture(facture)))
        r << QStringLiteral("Contrôle de la facture : ") + m + u'.';
    return r;
}

QStringList Remarques(const TxFacture& facture)
{
    // Fragments sought anywhere in a note, case included: one that contains "SIREN du client" is
    // dropped whatever surrounds it. A new blocking test on a subject that Manques also notes
    // needs its fragment here, or the user reads it twice.
    static const QStringList Couverts = {
        QStringLiteral("ÉCART"),
        QStringLiteral("avoir sans la facture"),
        QStringLiteral("adresse électronique de facturation du client"),
        QStringLiteral("SIREN du client"),
        QStringLiteral("SIREN de la société"),
        QStringLiteral("numéro de TVA de la société"),
        QStringLiteral("adresse électronique de la société"),
        QStringLiteral("document non numéroté"),
    };
    QStringList r;
    for (const QString& m : facture.Manques) {
        bool couvert = false;
        for (const QString& c : Couverts)
            couvert = couvert || m.contains(c);
        if (!couvert)
            r << m;
    }
    return r;
}

} // namespace zov::TxFactureElectronique
