/*
 * Turns a batch of stored documents into target documents, grouping sources where their conditions
 * allow. PreparerDemandes does the shared work: it reads each source's header, builds a draft with
 * Transformer, then gives groupable drafts the index of their group's head. PreparerTransferts
 * returns those results as a preview; Transferer goes on to settle lines, delete replaced drafts,
 * assemble groups and save, one restore point per group. Requests, prepared records and results
 * are parallel vectors sharing one index, which is also what Groupe holds. The merge hooks in
 * AppuisFusion are file-wide state, to be set before a run that should use them.
 */
#include "data/documents/TransfertLot.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/documents/ATransferer.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/RetouchesPiece.h"
#include "data/documents/Sections.h"
#include "data/documents/SoldePiece.h"
#include "data/documents/TvaPiece.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace zov::TxPiecesVente {

namespace {

// Quantities up to half a unit of the fourth decimal count as nothing to take; the query in
// DeduireRenvois uses the same threshold as a literal.
constexpr double Tolerance = 0.00005;
constexpr int LongueurObjet = 120;

QString T(const char* texte) { return Traduire(QString::fromUtf8(texte)); }

QString Jour(DateHeure d) { return d.VersDate().toString(QStringLiteral("dd/MM/yyyy")); }

// The header of a source: what the batch needs of it besides the draft that
// the transformation builds (which loads the whole document itself).
TxPieceVente EnteteSource(qint64 id)
{
    // An id that is not positive or not found returns before Existant is set, and PreparerDemandes
    // tests that flag to report a document that no longer exists.
    TxPieceVente p;
    p.Vider();
    p.Lignes.clear();
    if (id <= 0)
        return p;
    auto q = Connexion().Requete(QStringLiteral("SELECT ID_PIECE, TYPE_PIECE, NUMERO, INDICE, DATE_PIECE, ETAT, "
                                                "ID_PIECE_ORIGINE, ID_TIERS, SUIVI FROM ")
                                 + TableDeId(id) + QStringLiteral(" WHERE ID_PIECE = ?"));
    q->Lier(0, id);
    if (!q->Ouvrir())
        return p;
    p.Id = q->Champ("ID_PIECE").Entier64();
    p.TypePiece = Rogner(q->Champ("TYPE_PIECE").Texte());
    p.Numero = Rogner(q->Champ("NUMERO").Texte());
    // A null index reads as 1, so NumeroAffiche works from a defined value.
    p.Indice = q->Champ("INDICE").EstNull() ? 1 : q->Champ("INDICE").Entier();
    p.DatePiece = LireDate(q->Champ("DATE_PIECE"));
    p.Etat = Rogner(q->Champ("ETAT").Texte());
    p.IdPieceOrigine = q->Champ("ID_PIECE_ORIGINE").Entier64();
    p.IdTiers = q->Champ("ID_TIERS").Entier();
    p.Suivi = Rogner(q->Champ("SUIVI").Texte());
    p.Existant = true;
    return p;
}

// Gives the first reason that keeps a draft out of any group, or an empty text. AssemblerGroupe
// starts from the first member's draft and adds up only carriage and fees from the others, so
// deposits, free footer lines or a fixed discount of a later member would not be carried over.
// Percentage footer discounts need no test here because they are part of CleConditions.
QString MotifPieceSeule(const TxPieceVente& p)
{
    if (p.EstAcompte() || p.EstAvoirAcompte())
        return T("une facture d'acompte ne se regroupe pas");
    if (!p.AcomptesFactures.EstNul())
        return T("porte un acompte à déduire");
    if (!p.Acompte.EstNul() || p.AcompteTaux != 0)
        return T("demande un acompte");
    // A footer line that carries the paint ingredients is the group's own.
    if ((!Rogner(p.Libres[0].Libelle).isEmpty() && p.Ingredients.Rang != 1)
        || (!Rogner(p.Libres[1].Libelle).isEmpty() && p.Ingredients.Rang != 2))
        return T("porte des lignes libres en pied");
    if (!p.RemisePiedMontant.EstNul())
        return T("porte une remise en montant");
    return {};
}

void OptionsFacturationClient(int32_t idTiers, bool& parBl, bool& parCde)
{
    // Both options are cleared first, so a customer without a row, or an id of 0, has neither.
    parBl = false;
    parCde = false;
    if (idTiers <= 0)
        return;
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT COALESCE(UNE_FACTURE_PAR_BL, FALSE), COALESCE(UNE_FACTURE_PAR_CDE, FALSE) FROM TIERS_CLIENT "
        "WHERE ID_TIERS = ?"));
    q->Lier(0, idTiers);
    if (q->Ouvrir()) {
        parBl = q->Champ(0).Booleen();
        parCde = q->Champ(1).Booleen();
    }
}

// The order a source belongs to: itself, or its header origin when that is
// a customer order; 0 otherwise.
qint64 CommandeDeReference(const TxPieceVente& origine)
{
    if (origine.EstCommande())
        return origine.Id;
    if (origine.IdPieceOrigine <= 0)
        return 0;
    const QString type = Rogner(Connexion().ScalaireChaine(
        QStringLiteral("SELECT TYPE_PIECE FROM ") + TableDeId(origine.IdPieceOrigine)
            + QStringLiteral(" WHERE ID_PIECE = ?"),
        {origine.IdPieceOrigine}, {}));
    // Looks one step back only, at the header origin. A delivery note issued from order 57 gives
    // 57, as does order 57 itself; a source with no such order gives 0.
    return !type.isEmpty() && TypeEquivalentVente(type) == QLatin1String("CDECLI") ? origine.IdPieceOrigine : 0;
}

// Names the conditions on which two drafts of one customer differ, for the message explaining why
// a source stays alone. The fields are those of CleConditions apart from the customer, so a
// condition added to one belongs in the other: otherwise two drafts could be kept apart with no
// reason to show.
QString DifferencesConditions(const TxPieceVente& a, const TxPieceVente& b)
{
    QStringList d;
    if (a.TypeTarif != b.TypeTarif)
        d << T("type de tarif");
    if (a.CategorieVente != b.CategorieVente)
        d << T("catégorie de vente");
    if (a.Devise != b.Devise)
        d << T("devise");
    if (a.ModeReglement != b.ModeReglement)
        d << T("mode de règlement");
    if (a.RemisePied != b.RemisePied || a.EscomptePied != b.EscomptePied)
        d << T("remise ou escompte de pied");
    if (a.IdTiersPayeur != b.IdTiersPayeur)
        d << T("payeur");
    if (a.IdDepot != b.IdDepot)
        d << T("dépôt");
    if (a.IdRepresentant != b.IdRepresentant)
        d << T("représentant");
    const TxAdressePiece& la = a.Livraison;
    const TxAdressePiece& lb = b.Livraison;
    if (la.Nom != lb.Nom || la.Adresse != lb.Adresse || la.CodePostal != lb.CodePostal || la.Ville != lb.Ville)
        d << T("adresse de livraison");
    return d.join(QStringLiteral(", "));
}

// Either function may be left empty; the two helpers below then append the members' entries
// without merging duplicates.
TxAppuisFusionTransfert AppuisFusion;

void AjouterVehicules(QVector<TxVehiculeDePiece>& cible, const QVector<TxVehiculeDePiece>& source)
{
    if (AppuisFusion.FusionnerVehicules) {
        AppuisFusion.FusionnerVehicules(cible, source);
        return;
    }
    // Without the vehicle file each member's vehicles come along as they are.
    for (TxVehiculeDePiece v : source) {
        v.Id = 0;
        cible << v;
    }
}

void AjouterTravaux(QVector<TxTravailDePiece>& cible, const QVector<TxTravailDePiece>& source)
{
    if (AppuisFusion.FusionnerTravaux)
        AppuisFusion.FusionnerTravaux(cible, source);
    else
        cible << source;
}

QString ObjetDuGroupe(const QVector<const TxPrepareTransfert*>& membres)
{
    QStringList objets;
    for (const TxPrepareTransfert* m : membres) {
        const QString o = Rogner(m->Piece.Objet);
        if (o.isEmpty())
            continue;
        // Subjects differing only by case are kept once, in the spelling and position of the
        // first.
        if (std::none_of(objets.begin(), objets.end(),
                         [&](const QString& x) { return x.compare(o, Qt::CaseInsensitive) == 0; }))
            objets << o;
    }
    QString r = objets.join(QStringLiteral(" ; "));
    if (r.size() > LongueurObjet) {
        // One character is reserved for the ellipsis, so the result stays within 120: 119
        // characters at most, trailing spaces dropped, then the mark.
        r = r.left(LongueurObjet - 1);
        while (!r.isEmpty() && r.back().isSpace())
            r.chop(1);
        r += u'…';
    }
    return r;
}

TxLigneVente Titre(const QString& libelle, int32_t ordre)
{
    TxLigneVente l;
    l.Vider();
    l.TypeLigne = QStringLiteral("TITRE");
    l.Ordre = ordre;
    l.Libelle = libelle;
    return l;
}

// Builds one draft from several; membres must not be empty. The first member's draft supplies the
// header, which is sound because grouped drafts share the same condition key. Lines, vehicles and
// work are emptied first and then collected from every member, the first included.
TxPieceVente AssemblerGroupe(const QVector<const TxPrepareTransfert*>& membres)
{
    TxPieceVente t = membres.front()->Piece;
    t.Lignes.clear();
    t.Vehicules.clear();
    t.Travaux.clear();
    for (const TxPrepareTransfert* m : membres) {
        AjouterVehicules(t.Vehicules, m->Piece.Vehicules);
        AjouterTravaux(t.Travaux, m->Piece.Travaux);
    }
    t.Objet = ObjetDuGroupe(membres);

    // The highest Ordre used so far in the target; each member is numbered after it.
    int32_t haut = 0;
    QVector<TxPieceVente> pieces;
    for (int i = 0; i < membres.size(); ++i) {
        const TxPrepareTransfert& m = *membres[i];
        pieces << m.Piece;
        ++haut;
        int32_t decalage = haut;
        t.Lignes << Titre(Format(T("%s %s du %s"), {LibelleType(m.Origine.TypePiece), m.Origine.NumeroAffiche(),
                                                      Jour(m.Origine.DatePiece)}),
                          haut);
        TxLigneVente section;
        if (m.Piece.TitreSectionEnTete(section)) {
            section.Ordre = decalage + 1;
            t.Lignes << section;
            // The section title takes one more number, so the shift grows with it and the member's
            // first line cannot collide with the title.
            decalage = haut = decalage + 1;
        }
        for (const TxLigneVente& l : m.Piece.Lignes) {
            TxLigneVente c = l;
            c.Ordre += decalage;
            // Components point at their parent by Ordre, so the link moves by the same shift; 0
            // means no parent and must stay 0.
            if (c.OrdreParent > 0)
                c.OrdreParent += decalage;
            haut = std::max(haut, c.Ordre);
            t.Lignes << c;
        }
        // The first member's carriage, fees and delivery date are already in the copied header;
        // adding them again would double the amounts.
        if (i == 0)
            continue;
        t.PortHt += m.Piece.PortHt;
        t.FraisHt += m.Piece.FraisHt;
        // The first VAT code found is kept for the summed amount, and the latest delivery date of
        // the group wins.
        if (t.PortCodeTva.isEmpty())
            t.PortCodeTva = m.Piece.PortCodeTva;
        if (t.FraisCodeTva.isEmpty())
            t.FraisCodeTva = m.Piece.FraisCodeTva;
        if (m.Piece.DateLivraison > t.DateLivraison)
            t.DateLivraison = m.Piece.DateLivraison;
    }
    // Totals come last because they must take in the gathered lines, the summed carriage and fees,
    // and what the two calls before them fill in.
    t.ReprendreIngredients(pieces);
    CompleterTvaFrais(t);
    t.CalculerTotaux();
    return t;
}

// The supplier's open returns go onto its invoice: a return line made from
// a receiving line of this invoice is settled once the invoice is saved
// (the receipt it came back from is billed net already), any other is
// deducted as a negative line.
void DeduireRenvois(QVector<TxRenvoiASolder>& renvois, TxPieceVente& cible)
{
    if (cible.IdTiers <= 0)
        return;
    QSet<qint64> recues;
    int32_t ordre = 0;
    // Collects the receiving lines this invoice bills, and the last Ordre so that deductions are
    // numbered after the existing lines. The invoice's own lines must therefore be in place before
    // the call.
    for (const TxLigneVente& l : cible.Lignes) {
        if (l.IdLigneOrigine > 0)
            recues.insert(l.IdLigneOrigine);
        ordre = std::max(ordre, l.Ordre);
    }
    struct Renvoi {
        qint64 Id = 0;
        QString Numero;
        DateHeure Date;
    };
    QVector<Renvoi> ouverts;
    {
        // Takes the supplier's returns that are neither drafts, cancelled, replaced nor blocked by
        // their follow-up state, and that still have at least one unsettled top-level article line
        // with a quantity left. Oldest first, which fixes the order of the deductions.
        auto q = Connexion().Requete(QStringLiteral(
            "SELECT P.ID_PIECE, P.NUMERO, P.INDICE, P.DATE_PIECE FROM PIECES_ACHAT P "
            "WHERE P.TYPE_PIECE = 'RMFOU' AND P.ID_TIERS = ? AND P.ETAT <> 'BROUILLON' "
            "AND COALESCE(P.SUIVI, '') NOT IN ('ANNULE', 'REMPLACE') "
            "AND NOT EXISTS (SELECT 1 FROM ETATS_SUIVI ES WHERE ES.CODE = P.SUIVI AND ES.BLOQUE_TRANSFERT = TRUE) "
            "AND EXISTS (SELECT 1 FROM PIECES_ACHAT_LIGNES L WHERE L.ID_PIECE = P.ID_PIECE "
            "AND L.TYPE_LIGNE = 'ARTICLE' AND COALESCE(L.ORDRE_PARENT, 0) = 0 AND COALESCE(L.NON_COMPRIS, FALSE) = FALSE "
            "AND COALESCE(L.SOLDE, FALSE) = FALSE "
            "AND COALESCE(L.QUANTITE, 0) - COALESCE(L.QUANTITE_TRANSFORMEE, 0) > 0.00005) "
            "ORDER BY P.DATE_PIECE, P.ID_PIECE"));
        q->Lier(0, cible.IdTiers);
        for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
            // This document serves only to format the number and index as they are displayed.
            TxPieceVente p;
            p.Numero = Rogner(q->Champ("NUMERO").Texte());
            p.Indice = q->Champ("INDICE").EstNull() ? 1 : q->Champ("INDICE").Entier();
            ouverts.push_back({q->Champ("ID_PIECE").Entier64(), p.NumeroAffiche(), LireDate(q->Champ("DATE_PIECE"))});
        }
    }
    bool ajout = false;
    for (const Renvoi& r : ouverts) {
        // The credit note draft is used for its lines, which carry the remaining quantities and
        // prices; it is not saved here.
        const TxPieceVente avoir = Transformer(r.Id, QStringLiteral("AVOFOU"));
        // Where each line of the return came from.
        QHash<qint64, qint64> originesRenvoi;
        {
            auto q = Connexion().Requete(
                QStringLiteral("SELECT ID_LIGNE, ID_LIGNE_ORIGINE FROM PIECES_ACHAT_LIGNES WHERE ID_PIECE = ?"));
            q->Lier(0, r.Id);
            for (bool l = q->Ouvrir(); l; l = q->Suivant())
                originesRenvoi.insert(q->Champ(0).Entier64(), q->Champ(1).Entier64());
        }
        TxRenvoiASolder aSolder;
        aSolder.IdRenvoi = r.Id;
        bool titre = false;
        for (const TxLigneVente& l : avoir.Lignes) {
            // Components are skipped, as are lines that trace back to no return line.
            if (!l.EstArticle() || l.OrdreParent != 0 || l.IdLigneOrigine <= 0)
                continue;
            const qint64 recue = originesRenvoi.value(l.IdLigneOrigine, 0);
            if (recue > 0 && recues.contains(recue)) {
                aSolder.Lignes << l.IdLigneOrigine;
                continue;
            }
            // The heading waits for the first deducted line, so a return that is wholly settled
            // leaves no empty title.
            if (!titre) {
                cible.Lignes << Titre(Format(T("%s %s du %s, déduit"),
                                             {LibelleType(QStringLiteral("RMFOU")), r.Numero, Jour(r.Date)}),
                                      ++ordre);
                titre = true;
            }
            TxLigneVente d = l;
            // The copy keeps IdLigneOrigine, so the deduction still points at the return line it
            // uses up.
            d.Ordre = ++ordre;
            d.OrdreParent = 0;
            d.Quantite = -l.Quantite;
            cible.Lignes << d;
            ajout = true;
        }
        if (!aSolder.Lignes.isEmpty())
            renvois << aSolder;
    }
    // A return that is only to be settled adds no line, so the totals stand.
    if (ajout)
        cible.CalculerTotaux();
}

} // namespace

void DefinirAppuisFusionTransfert(const TxAppuisFusionTransfert& appuis) { AppuisFusion = appuis; }

QString CleConditions(const TxPieceVente& p)
{
    // Rates are written with at most four decimals, the other fields as they are, so keys match
    // only on identical text: an address spelled differently keeps two drafts apart. The customer
    // comes first, which is why one group cannot mix customers.
    return Format(QStringLiteral("%d|%s|%s|%s|%s|%s|%s|%d|%d|%d|%s|%s|%s|%s"),
                  {p.IdTiers, p.TypeTarif, p.CategorieVente, p.Devise, p.ModeReglement, FormaterAuPlus(p.RemisePied, 4),
                   FormaterAuPlus(p.EscomptePied, 4), p.IdTiersPayeur, p.IdDepot, p.IdRepresentant, p.Livraison.Nom,
                   p.Livraison.Adresse, p.Livraison.CodePostal, p.Livraison.Ville});
}

// Works in two passes. The first prepares each request on its own, and an exception there marks
// that request alone. The second, run when regrouper is set, first finds the sources that must
// stay alone, then forms the groups, then explains the sources that found no partner. Both output
// vectors are replaced and sized to the requests.
void PreparerDemandes(const QVector<TxDemandeTransfert>& demandes, const QString& cible, bool regrouper,
                      bool remplacerBrouillons, QVector<TxPrepareTransfert>& prepares,
                      QVector<TxResultatTransfert>& resultats)
{
    const int n = int(demandes.size());
    prepares = QVector<TxPrepareTransfert>(n);
    resultats = QVector<TxResultatTransfert>(n);
    for (int i = 0; i < n; ++i) {
        const TxDemandeTransfert& d = demandes[i];
        TxPrepareTransfert& p = prepares[i];
        TxResultatTransfert& r = resultats[i];
        r.IdOrigine = d.IdOrigine;
        try {
            p.Origine = EnteteSource(d.IdOrigine);
            if (!p.Origine.Existant)
                throw EZov(T("Ce document n'existe plus."));
            r.NumeroOrigine = p.Origine.NumeroAffiche();
            // No choice at all means take everything that remains. Choices whose quantities are
            // all within the tolerance take nothing: with lines to settle or reopen the request
            // goes on without a draft, otherwise it is refused.
            bool aPrendre = d.Choix.isEmpty();
            for (const TxChoixTransformation& c : d.Choix) {
                if (c.Solder)
                    p.Solder << c.IdLigne;
                if (c.Desolder)
                    p.Desolder << c.IdLigne;
                if (c.Quantite > Tolerance)
                    aPrendre = true;
            }
            if (!aPrendre) {
                if (p.Solder.isEmpty() && p.Desolder.isEmpty())
                    throw EZov(T("Rien à prendre, rien à solder."));
                // Prete stays false with no error, which is how Transferer recognises a request
                // that settles lines but creates no document.
                continue; // settle-only
            }
            // A quote skips this check, so earlier drafts made from it neither block the transfer
            // nor get deleted.
            if (!p.Origine.EstDevis()) {
                QStringList libelles;
                for (const TxBrouillonIssu& b : BrouillonsIssus(d.IdOrigine, cible)) {
                    libelles << b.Libelle;
                    p.BrouillonsAEffacer << b.IdPiece;
                }
                // Set before the throw so that the preview can name the drafts even when the
                // request is refused.
                r.Brouillons = libelles.join(QStringLiteral(" ; "));
                if (!libelles.isEmpty() && !remplacerBrouillons)
                    throw EZov(Format(T("Un brouillon de transfert existe déjà : %s. Ouvrez-le, ou cochez « Remplacer "
                                        "les brouillons existants »."),
                                      {r.Brouillons}));
            }
            p.Piece = Transformer(d.IdOrigine, cible, d.Choix);
            p.Prete = true;
            r.Prete = true;
        } catch (const std::exception& e) {
            // The error stays with its request; the loop carries on with the next.
            r.Erreur = TxConnexion::TraduireErreurOuMessage(e);
            p.Prete = false;
            r.Prete = false;
        }
    }
    if (!regrouper)
        return;

    auto pret = [&](int i) { return prepares[i].Prete && resultats[i].Erreur.isEmpty(); };
    for (int i = 0; i < n; ++i)
        if (pret(i))
            resultats[i].MotifSeule = MotifPieceSeule(prepares[i].Piece);

    // These two customer options concern customer invoices only. One invoice per delivery note is
    // tested first and excludes the note from grouping; one invoice per order still allows
    // grouping, but within the same order.
    if (cible.compare(QLatin1String("FACCLI"), Qt::CaseInsensitive) == 0) {
        for (int i = 0; i < n; ++i) {
            if (!pret(i) || !resultats[i].MotifSeule.isEmpty())
                continue;
            bool parBl = false;
            bool parCde = false;
            OptionsFacturationClient(prepares[i].Piece.IdTiers, parBl, parCde);
            if (parBl && prepares[i].Origine.EstLivraison())
                resultats[i].MotifSeule = T("ce client veut une facture par bon de livraison");
            else if (parCde)
                prepares[i].CleFacturation =
                    QStringLiteral("C") + QString::number(CommandeDeReference(prepares[i].Origine));
        }
    }

    auto eligible = [&](int i) { return pret(i) && resultats[i].MotifSeule.isEmpty(); };
    QVector<QString> cles(n);
    for (int i = 0; i < n; ++i)
        if (eligible(i))
            cles[i] = CleConditions(prepares[i].Piece);
    // The lowest free index heads a group and later matches join it: conditions A, B, A, B give
    // groups 0, 1, 0, 1. Transferer relies on the head being the first member, since it looks for
    // members from the head onward.
    for (int l = 0; l < n; ++l) {
        if (!eligible(l) || prepares[l].Groupe != -1)
            continue;
        prepares[l].Groupe = l;
        for (int m = l + 1; m < n; ++m)
            if (eligible(m) && prepares[m].Groupe == -1 && prepares[m].CleFacturation == prepares[l].CleFacturation
                && cles[m] == cles[l])
                prepares[m].Groupe = l;
    }

    // Explains groups of one by comparing them with the first other grouped source of the same
    // customer. With no such source there is nothing to explain and the reason stays empty.
    for (int t = 0; t < n; ++t) {
        if (!eligible(t) || prepares[t].Groupe != t)
            continue;
        bool rejointe = false;
        for (int m = 0; m < n && !rejointe; ++m)
            rejointe = m != t && prepares[m].Groupe == t;
        if (rejointe)
            continue;
        for (int m = 0; m < n; ++m) {
            // Tests pret rather than eligible: a source given its reason earlier in this loop is
            // no longer eligible, yet still serves for comparison. Sources that had to stay alone
            // have Groupe -1 and are passed over.
            if (m == t || !pret(m) || prepares[m].Groupe < 0 || prepares[m].Piece.IdTiers != prepares[t].Piece.IdTiers)
                continue;
            const QString differences = DifferencesConditions(prepares[t].Piece, prepares[m].Piece);
            if (!differences.isEmpty())
                resultats[t].MotifSeule =
                    Format(T("conditions différentes de %s : %s"), {resultats[m].NumeroOrigine, differences});
            else if (prepares[t].CleFacturation != prepares[m].CleFacturation)
                resultats[t].MotifSeule = T("ce client veut une facture par commande");
            break;
        }
    }
    for (int i = 0; i < n; ++i)
        resultats[i].Groupe = prepares[i].Groupe;
}

QVector<TxResultatTransfert> PreparerTransferts(const QVector<TxDemandeTransfert>& demandes, const QString& cible,
                                                bool regrouper, bool remplacerBrouillons)
{
    QVector<TxPrepareTransfert> prepares;
    QVector<TxResultatTransfert> resultats;
    PreparerDemandes(demandes, cible, regrouper, remplacerBrouillons, prepares, resultats);
    // The drafts are dropped; Transferer prepares its own afresh, so its outcome follows the data
    // at that moment, not the preview.
    return resultats;
}

QVector<TxResultatTransfert> Transferer(const QVector<TxDemandeTransfert>& demandes, const QString& cible,
                                        DateHeure date, bool brouillon, bool regrouper,
                                        const std::function<void(int, int)>& progression, bool remplacerBrouillons,
                                        bool deduireRenvois)
{
    QVector<TxPrepareTransfert> prepares;
    QVector<TxResultatTransfert> resultats;
    PreparerDemandes(demandes, cible, regrouper, remplacerBrouillons, prepares, resultats);

    const int n = int(demandes.size());
    // Errors of the preparation only: a group's own failure is written into
    // its members as the walk goes.
    QVector<bool> refusee(n);
    // Without this copy, a member whose group has just failed would look refused when the walk
    // reaches it, and would be counted a second time.
    for (int i = 0; i < n; ++i)
        refusee[i] = !resultats[i].Erreur.isEmpty();
    int faits = 0;
    // A refused request counts for one and a head for its whole group, so the count reaches n
    // after the last group.
    auto compter = [&](int nombre) {
        faits += nombre;
        if (progression)
            progression(faits, n);
    };
    for (int i = 0; i < n; ++i) {
        if (refusee[i]) {
            compter(1);
            continue;
        }
        const int32_t groupe = prepares[i].Groupe;
        // Not counted here, as the head counts its members.
        if (groupe >= 0 && groupe != i)
            continue; // its head deals with it
        QVector<int> membres;
        // Without grouping, or for a source that must stay alone or only settles lines, the group
        // is that single request.
        if (groupe < 0)
            membres << i;
        else
            for (int j = i; j < n; ++j)
                if (!refusee[j] && prepares[j].Groupe == i)
                    membres << j;

        QVector<const TxPrepareTransfert*> prets;
        for (int m : membres)
            if (prepares[m].Prete)
                prets << &prepares[m];
        // Declared outside the unit so that the id and number given by the save can be read once
        // the unit has succeeded.
        TxPieceVente piece;
        try {
            // One unit per group: a failure anywhere in it leaves nothing of
            // it, settled lines and replaced drafts included.
            Connexion().DansPointDeReprise([&] {
                for (int m : membres) {
                    const TxPrepareTransfert& p = prepares[m];
                    if (!p.Desolder.isEmpty())
                        DesolderLignes(p.Origine.Id, p.Desolder);
                    if (!p.Solder.isEmpty())
                        SolderLignes(p.Origine.Id, p.Solder);
                }
                for (int m : membres)
                    for (qint64 id : prepares[m].BrouillonsAEffacer)
                        Supprimer(id);
                // Settling is all there was to do. The return leaves the lambda normally, so that
                // work is kept.
                if (prets.isEmpty())
                    return;
                // A single source keeps its draft and gets a reminder of its origin; a group gets
                // a heading line per source instead.
                if (prets.size() == 1) {
                    piece = prets.front()->Piece;
                    AjouterRappelOrigine(piece, prets.front()->Origine);
                } else {
                    piece = AssemblerGroupe(prets);
                }
                // The deductions add lines and change the totals, so they come before the save,
                // while settling the absorbed returns waits until the invoice is stored.
                QVector<TxRenvoiASolder> renvois;
                if (deduireRenvois && piece.EstAchat() && piece.EstFacture())
                    DeduireRenvois(renvois, piece);
                if (piece.EstLivraison() || piece.EstRetour())
                    piece.DateLivraison = date.SansHeure();
                if (brouillon) {
                    EnregistrerBrouillon(piece);
                } else {
                    // Lets a validated document be dated today when its own date would break the
                    // series order; AvisNumerotation then reaches the caller as Avis.
                    piece.DateDuJourSiHorsOrdre = true;
                    EnregistrerValide(piece);
                }
                for (const TxRenvoiASolder& r : renvois)
                    SolderLignes(r.IdRenvoi, r.Lignes);
            });
            for (int m : membres) {
                // A request that only settled lines keeps IdPiece at 0 and an empty number.
                if (!prepares[m].Prete)
                    continue;
                resultats[m].IdPiece = piece.Id;
                resultats[m].NumeroPiece = piece.NumeroAffiche();
                resultats[m].Regroupee = prets.size() > 1;
                resultats[m].Avis = piece.AvisNumerotation;
            }
        } catch (const std::exception& e) {
            const QString message = TxConnexion::TraduireErreurOuMessage(e);
            // Every member gets the same message because none of the group was saved; the walk
            // then goes on to the next group.
            for (int m : membres)
                resultats[m].Erreur = message;
        }
        compter(int(membres.size()));
    }
    return resultats;
}

} // namespace zov::TxPiecesVente
