/*
 * Matches a received supplier invoice against the supplier's open reception notes and orders, then
 * makes the purchase invoice from the quantities taken. The candidate lines are loaded first, the
 * document's own lines are spread over them, and a quantity that finds no candidate becomes a
 * direct line, one without an origin document. The caller holds that list between the steps, and
 * the taken quantity on each line is the state they share. Creation transforms each origin
 * document, adds the direct lines, books an accepted gap as one more line, and saves the purchase
 * invoice together with its link to the received one. Payment terms are resolved on the way, from
 * the document first and the supplier's usual mode second.
 */
#include "screens/24-banking/data/FacturesRecuesPointage.h"

#include "core/EnregistrementIncertain.h"
#include "core/Connexion.h"
#include "core/ErreursBase.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/LignesArticles.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/TransformationPiece.h"
#include "data/payments/MoyensPaiement.h"
#include "data/reference/ModesReglement.h"
#include "screens/24-banking/data/LotsSepa.h"

#include <QHash>

#include <cmath>

namespace zov {

namespace {

// Half of the fourth decimal, so floating-point residue does not count as a quantity. SqlAPointer
// repeats the value as 0.00005: change both together, or lines would be offered that the code
// treats as used up.
constexpr double ToleranceQuantite = 0.00005;
// 50 ten-thousandths, that is 0.005. A gap of 0.004 is ignored, one of 0.005 counts.
const Monnaie DemiCentime = Monnaie::DepuisUnites(50);

const QString Directe = QStringLiteral("DIRECTE");

bool EstDirecte(const TxLignePointage& l) { return l.Source == Directe; }

Monnaie Absolu(Monnaie m) { return m < Monnaie() ? -m : m; }

// The open lines of a supplier: article lines, not components, counted and
// not closed, of reception notes and orders out of draft whose follow-up
// neither cancels, replaces nor blocks transfers.
const QString SqlAPointer = QStringLiteral(
    "SELECT P.TYPE_PIECE, P.ID_PIECE, P.NUMERO, P.INDICE, P.DATE_PIECE, L.ID_LIGNE, L.ID_ARTICLE, L.REFERENCE, "
    "L.LIBELLE, L.UNITE, L.QUANTITE - COALESCE(L.QUANTITE_TRANSFORMEE, 0) AS RESTE, "
    "COALESCE(L.PRIX_UNITAIRE_HT, 0) AS PRIX_UNITAIRE_HT, COALESCE(L.REMISE, 0) AS REMISE, "
    "COALESCE(L.TAUX_TVA, 0) AS TAUX_TVA "
    "FROM PIECES_ACHAT P JOIN PIECES_ACHAT_LIGNES L ON L.ID_PIECE = P.ID_PIECE + 0 "
    "WHERE P.ID_TIERS = ? AND P.TYPE_PIECE IN ('BRFOU', 'CDEFOU') AND P.ETAT IS DISTINCT FROM 'BROUILLON' "
    "AND COALESCE(TRIM(P.SUIVI), '') NOT IN ('ANNULE', 'REMPLACE') "
    "AND NOT EXISTS (SELECT 1 FROM ETATS_SUIVI S WHERE S.CODE = TRIM(P.SUIVI) AND S.BLOQUE_TRANSFERT IS TRUE) "
    "AND L.TYPE_LIGNE = 'ARTICLE' AND COALESCE(L.ORDRE_PARENT, 0) = 0 AND L.NON_COMPRIS IS NOT TRUE "
    "AND L.SOLDE IS NOT TRUE AND L.QUANTITE - COALESCE(L.QUANTITE_TRANSFORMEE, 0) > 0.00005 "
    "ORDER BY IIF(P.TYPE_PIECE = 'BRFOU', 0, 1), P.DATE_PIECE, P.ID_PIECE, L.ORDRE");

// Translation comes before the values are filled in, so the text looked up is the one that still
// holds its %s.
QString Texte(const char* texte, std::initializer_list<QVariant> valeurs = {})
{
    return Format(Traduire(QString::fromUtf8(texte)), valeurs);
}

// A new line of the purchase invoice for a rate without article: its VAT
// code and the purchase account of that code.
void PoserTva(TxLigneVente& ligne, double taux)
{
    ligne.CodeTva = TxFacturesRecues::CodeTvaDuTaux(taux);
    ligne.TauxTva = taux;
    ligne.CompteVente.clear();
    ligne.ActualiserCompte({}, true);
}

// Blanks and case ignored: "Virement à 30 jours" is "VIREMENT À 30  JOURS".
QString Pli(const QString& texte) { return Rogner(texte).simplified().toCaseFolded(); }

} // namespace

namespace TxFacturesRecues {

// Picks the active payment mode that best fits the document's means of payment and terms. Without
// a means code the supplier's mode is kept; when no mode qualifies the result is empty, which
// NoteDesConditions then puts into words.
QString ModeDesConditions(const TxFactureRecue& recue, const QString& modeFournisseur)
{
    const QString norme = Rogner(recue.MoyenPaiement);
    if (norme.isEmpty())
        return modeFournisseur;
    const QStringList famille = TxMoyensPaiement::FamilleDeNorme(norme);
    QStringList marques;
    QVariantList valeurs;
    for (const QString& f : famille) {
        marques << QStringLiteral("?");
        valeurs << f;
    }
    auto q = Connexion().Requete(
        QStringLiteral("SELECT TRIM(CODE) AS CODE, TRIM(MOYEN_NORME) AS NORME FROM MODES_REGLEMENT "
                       "WHERE ACTIF IS TRUE AND TRIM(MOYEN_NORME) IN (%1) ORDER BY CODE")
            .arg(marques.join(QStringLiteral(", "))));
    q->LierPositions(valeurs);
    QVector<std::pair<QString, QString>> lus;
    for (bool l = q->Ouvrir(); l; l = q->Suivant())
        lus.append({sepa::TexteDe(*q, "CODE"), sepa::TexteDe(*q, "NORME")});
    // The query is released before the loop below, which reads each mode through
    // TxModesReglement::Lire.
    q.reset();

    const QString conditions = Pli(recue.ConditionsPaiement);
    const DateHeure echeance = recue.DateEcheance.SansHeure();
    QString choisi;
    // Starts below zero so that a mode scoring 0, merely of the same family, can still be chosen.
    int meilleur = -1;
    for (const auto& [code, normeMode] : lus) {
        const TxModeReglement m = TxModesReglement::Lire(code);
        // Several due dates would override the one the document gives.
        if (m.Lignes.size() > 1)
            continue;
        // Each weight exceeds the sum of the smaller ones, so the criteria rank strictly: the same
        // terms text (8) beats due date, supplier's mode and exact code together (4 + 2 + 1 = 7).
        int score = 0;
        if (!conditions.isEmpty() && Pli(m.Libelle) == conditions)
            score += 8;
        // The mode's rule is applied to the document's date: for an invoice of 10 March due on 9
        // April, a 30-day mode scores here.
        if (!echeance.EstVide() && m.Echeance(recue.DateDocument.SansHeure()) == echeance)
            score += 4;
        if (!modeFournisseur.isEmpty() && code.compare(Rogner(modeFournisseur), Qt::CaseInsensitive) == 0)
            score += 2;
        if (normeMode == norme)
            score += 1;
        // Strictly greater, so on a tie the first code in alphabetical order stays.
        if (score > meilleur) {
            meilleur = score;
            choisi = code;
        }
    }
    return choisi;
}

// The supplier's terms are noted whenever there are some, the means of payment only when no mode
// was found for it. Empty when there is nothing to say.
QString NoteDesConditions(const TxFactureRecue& recue, const QString& mode)
{
    QStringList r;
    const QString conditions = Rogner(recue.ConditionsPaiement);
    if (!conditions.isEmpty())
        r << Texte("Conditions de paiement du fournisseur : %s", {conditions});
    const QString norme = Rogner(recue.MoyenPaiement);
    if (!norme.isEmpty() && Rogner(mode).isEmpty()) {
        QString libelle;
        for (const TxCodeLibelle& n : TxMoyensPaiement::Normes())
            if (n.Code == norme)
                libelle = n.Libelle;
        r << (libelle.isEmpty()
                  ? Texte("Moyen de paiement du fournisseur : code %s, qu'aucun mode de règlement du dossier ne porte.", {norme})
                  : Texte("Moyen de paiement du fournisseur : %s (code %s), qu'aucun mode de règlement du dossier ne porte.",
                          {libelle, norme}));
    }
    return r.join(QStringLiteral("\r\n"));
}

} // namespace TxFacturesRecues

// The absolute value makes a negative quantity count as taken too.
bool TxLignePointage::Prise_() const { return std::fabs(Prise) > ToleranceQuantite; }

Monnaie TxLignePointage::MontantHt() const { return TxFacturesRecues::AuCentime(Prise * Prix.VersDouble()); }

namespace TxFacturesRecues {

// The order of the result matters: reception notes before orders, oldest first, is also the order
// in which ProposerPointage uses them up.
QVector<TxLignePointage> LignesAPointer(int32_t idFournisseur)
{
    QVector<TxLignePointage> r;
    auto q = Connexion().Requete(SqlAPointer);
    q->Lier(0, idFournisseur);
    for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
        TxLignePointage p;
        // The query returns two types only, so whatever is not a reception note is an order.
        p.Source = sepa::TexteDe(*q, "TYPE_PIECE") == u"BRFOU" ? QStringLiteral("BON") : QStringLiteral("COMMANDE");
        p.IdPiece = q->Champ("ID_PIECE").Entier64();
        p.NumeroPiece = sepa::TexteDe(*q, "NUMERO");
        // The index shows from 2 on: number BR12 with index 3 reads BR12.03, with index 1 just
        // BR12.
        const int32_t indice = q->Champ("INDICE").Entier(1);
        if (indice > 1)
            p.NumeroPiece += u'.' + QString::number(indice).rightJustified(2, u'0');
        p.DatePiece = q->Champ("DATE_PIECE").Date().SansHeure();
        p.IdLigne = q->Champ("ID_LIGNE").Entier64();
        p.IdArticle = q->Champ("ID_ARTICLE").Entier();
        p.Reference = sepa::TexteDe(*q, "REFERENCE");
        p.Libelle = sepa::TexteDe(*q, "LIBELLE");
        p.Unite = sepa::TexteDe(*q, "UNITE");
        p.Reste = q->Champ("RESTE").Double();
        // The discount is folded into the price: 12.50 less 15 % gives 10.6250. CreerFacture
        // therefore sets the discount to 0 when it puts this price on an invoice line, otherwise
        // it would be deducted twice.
        p.Prix = AuxDixMilliemes(q->Champ("PRIX_UNITAIRE_HT").Devise().VersDouble()
                                 * (1.0 - q->Champ("REMISE").Double() / 100.0));
        p.TauxTva = q->Champ("TAUX_TVA").Double();
        r.append(p);
    }
    return r;
}

// Starts with a quantity of 1. With an article, the texts, VAT rate and net price come from its
// purchase line for this supplier; with 0 they are left for the caller to fill.
TxLignePointage LigneDirecte(int32_t idFournisseur, int32_t idArticle)
{
    TxLignePointage p;
    p.Source = Directe;
    p.IdArticle = idArticle;
    p.Prise = 1;
    if (idArticle > 0) {
        TxLigneVente l;
        TxPiecesVente::RemplirLigneAchat(l, idArticle, idFournisseur);
        p.Reference = l.Reference;
        p.Libelle = l.Libelle;
        p.Unite = l.Unite;
        p.TauxTva = l.TauxTva;
        p.Prix = AuxDixMilliemes(l.PrixUnitaireHt.VersDouble() * (1.0 - l.Remise / 100.0));
    }
    return p;
}

// The supplier's own references are tried first, then our article codes, both ignoring case.
// Returns 0 for a blank or unknown reference.
int32_t ArticleDeReference(int32_t idFournisseur, const QString& reference)
{
    const QString r = Rogner(reference);
    if (r.isEmpty())
        return 0;
    const int32_t id = Connexion().ScalaireEntier(
        QStringLiteral("SELECT FIRST 1 ID_ARTICLE FROM ARTICLES_FOURNISSEURS WHERE ID_TIERS = ? AND ID_ARTICLE IS NOT NULL "
                       "AND UPPER(TRIM(REFERENCE)) = UPPER(CAST(? AS VARCHAR(250))) ORDER BY ID_ART_FOURN + 0"),
        {idFournisseur, r}, 0);
    if (id > 0)
        return id;
    return Connexion().ScalaireEntier(
        QStringLiteral("SELECT FIRST 1 ID_ARTICLE FROM ARTICLES WHERE UPPER(TRIM(CODE)) = UPPER(CAST(? AS VARCHAR(250))) "
                       "ORDER BY ID_ARTICLE"),
        {r}, 0);
}

// Spreads each document line over the open lines of the same article, in list order. With 6 and 8
// left, a document line of 10 takes 6 then 4; one of 15 takes 6 and 8, and the last 1 becomes a
// direct line. Quantities already taken are kept and added to, so a second call on the same list
// takes more instead of starting again.
void ProposerPointage(const TxFactureRecue& facture, QVector<TxLignePointage>& lignes)
{
    for (const TxLigneDocument& d : facture.Lignes) {
        if (std::fabs(d.Quantite) <= ToleranceQuantite)
            continue;
        const int32_t article = ArticleDeReference(facture.IdTiers, d.Reference);
        const Monnaie prix = AuxDixMilliemes(d.PrixNet);
        double reste = d.Quantite;
        // A negative quantity is not matched: it goes whole into a direct line below.
        if (article > 0 && reste > 0)
            for (TxLignePointage& l : lignes) {
                if (reste <= ToleranceQuantite)
                    break;
                // Direct lines appended for earlier document lines are in this same list and must
                // not be drawn on.
                if (EstDirecte(l) || l.IdArticle != article || l.Reste - l.Prise <= ToleranceQuantite)
                    continue;
                const double prise = std::min(reste, l.Reste - l.Prise);
                l.Prise += prise;
                // The price invoiced replaces the ordered one, so that the matched total can be
                // compared with the document's.
                l.Prix = prix;
                if (l.LigneDocument == 0)
                    l.LigneDocument = d.Ordre;
                reste -= prise;
            }
        if (std::fabs(reste) > ToleranceQuantite) {
            TxLignePointage l;
            if (article > 0) {
                l = LigneDirecte(facture.IdTiers, article);
            } else {
                l.Source = Directe;
                l.Reference = d.Reference;
            }
            // The article's own label has priority; the document's wording serves when there is
            // none.
            if (Rogner(l.Libelle).isEmpty())
                l.Libelle = d.Designation;
            // From here the document overrides what LigneDirecte set: its default quantity of 1,
            // the price and the VAT rate.
            l.Prise = reste;
            l.Prix = prix;
            l.TauxTva = d.TauxTva;
            l.LigneDocument = d.Ordre;
            lignes.append(l);
        }
    }
}

// Adds amounts already rounded line by line: two lines of 1 at 0.125 give 0.12 + 0.12 = 0.24, not
// 0.25.
Monnaie TotalPointe(const QVector<TxLignePointage>& lignes)
{
    Monnaie total;
    for (const TxLignePointage& l : lignes)
        if (l.Prise_())
            total += l.MontantHt();
    return total;
}

// The first active code in alphabetical order whose rate is within 0.0001; empty when there is
// none.
QString CodeTvaDuTaux(double taux)
{
    return Rogner(Connexion().ScalaireChaine(
        QStringLiteral("SELECT FIRST 1 CODE FROM TVA WHERE ACTIF IS TRUE "
                       "AND ABS(COALESCE(TAUX, 0) - CAST(? AS DOUBLE PRECISION)) < 0.0001 ORDER BY CODE"),
        {taux}, {}));
}

// Works from the stored invoice, read again here, and not from a copy held by the caller. The
// steps depend on their order: lines, totals, gap line, totals again, forced VAT, then the save.
qint64 CreerFacture(qint64 idFactureRecue, const QVector<TxLignePointage>& lignes, const QString& motifEcart, const QString& cle)
{
    const TxFactureRecue recue = Lire(idFactureRecue);
    // Spares the work when the answer is already known; the condition in the UPDATE below decides
    // when two workstations compete.
    if (recue.Facturee())
        sepa::Refuser("Cette facture reçue a déjà fait la facture fournisseur %s.", {recue.NumeroPiece});

    TxPieceVente piece = TxPiecesVente::NouvellePourFournisseur(recue.IdTiers, QStringLiteral("FACFOU"));
    piece.ReferenceFournisseur = recue.Reference;
    piece.DateDocumentFournisseur = recue.DateDocument;
    // The document's terms, not the supplier's usual ones.
    piece.ModeReglement = ModeDesConditions(recue, piece.ModeReglement);
    if (!recue.DateEcheance.EstVide())
        piece.DateEcheance = recue.DateEcheance.SansHeure();
    // Must follow the choice of the mode, since an empty mode is what adds the means of payment to
    // the note.
    const QString note = NoteDesConditions(recue, piece.ModeReglement);
    if (!note.isEmpty())
        piece.Note = Rogner(piece.Note).isEmpty() ? note : Rogner(piece.Note) + QStringLiteral("\r\n") + note;
    // Foot discounts, carriage and fees are cleared so that the net total comes from the lines
    // alone and any difference from the document shows up as the gap.
    piece.RemisePied = 0;
    piece.RemisePiedMontant = Monnaie();
    piece.EscomptePied = 0;
    piece.PortHt = Monnaie();
    piece.FraisHt = Monnaie();
    piece.Lignes.clear();
    // Numbers the line after those already there and returns that number, which the parent links
    // below need.
    const auto ajouter = [&piece](TxLigneVente ligne) {
        ligne.Ordre = int32_t(piece.Lignes.size()) + 1;
        piece.Lignes.append(std::move(ligne));
        return piece.Lignes.last().Ordre;
    };

    // The distinct origin documents, in order of first appearance, so each is transformed once
    // with all its chosen lines.
    QVector<qint64> documents;
    for (const TxLignePointage& l : lignes)
        if (l.Prise_() && !EstDirecte(l) && !documents.contains(l.IdPiece))
            documents.append(l.IdPiece);
    for (qint64 document : documents) {
        QVector<TxChoixTransformation> choix;
        QHash<qint64, Monnaie> prix; // by origin line
        for (const TxLignePointage& l : lignes) {
            if (!l.Prise_() || EstDirecte(l) || l.IdPiece != document)
                continue;
            // With 5 left, 5.00004 passes and 5.1 is refused.
            if (l.Prise > l.Reste + ToleranceQuantite) {
                // A quantity below 2 takes the singular, « 1,5 pointé ».
                const int32_t forme = l.Prise + ToleranceQuantite < 2 ? 1 : 2;
                throw EZov(Format(TraduirePluriel(QStringLiteral("%s, %s : %s pointé pour %s à facturer."),
                                                  QStringLiteral("%s, %s : %s pointés pour %s à facturer."), forme),
                                  {l.NumeroPiece, l.Libelle, FormaterAuPlus(l.Prise, 4), FormaterAuPlus(l.Reste, 4)}));
            }
            TxChoixTransformation c;
            c.IdLigne = l.IdLigne;
            c.Quantite = l.Prise;
            choix.append(c);
            prix.insert(l.IdLigne, l.Prix);
        }
        const TxPieceVente brouillon = TxPiecesVente::Transformer(document, QStringLiteral("FACFOU"), choix);
        QHash<int32_t, int32_t> ordres; // the draft's order -> the invoice's
        for (TxLigneVente ligne : brouillon.Lignes) {
            // Only draft lines that come from an origin line are kept.
            if (ligne.IdLigneOrigine <= 0)
                continue;
            // Only chosen lines are in the table; components, which the matching list leaves out,
            // keep the draft's price and discount.
            const auto p = prix.constFind(ligne.IdLigneOrigine);
            if (p != prix.constEnd()) {
                ligne.PrixUnitaireHt = *p;
                ligne.Remise = 0;
            }
            // Orders restart in each draft. If the invoice already has 3 lines, a draft parent of
            // order 1 becomes 4 and its component must point to 4. This relies on the parent
            // coming before its components.
            if (ligne.OrdreParent > 0) {
                const auto parent = ordres.constFind(ligne.OrdreParent);
                if (parent != ordres.constEnd())
                    ligne.OrdreParent = *parent;
            }
            // Read before the line is moved away in the next statement.
            const int32_t avant = ligne.Ordre;
            ordres.insert(avant, ajouter(std::move(ligne)));
        }
    }

    for (const TxLignePointage& l : lignes) {
        if (!l.Prise_() || !EstDirecte(l))
            continue;
        TxLigneVente ligne;
        if (l.IdArticle <= 0) {
            if (Rogner(l.Libelle).isEmpty())
                sepa::Refuser("Une ligne reçue avec la facture, sans article, porte au moins une désignation.");
            ligne.TypeLigne = QStringLiteral("ARTICLE");
            ligne.Reference = l.Reference;
            ligne.Libelle = l.Libelle;
            ligne.Unite = l.Unite;
            PoserTva(ligne, l.TauxTva);
        } else {
            TxPiecesVente::RemplirLigneAchat(ligne, l.IdArticle, recue.IdTiers);
            if (!Rogner(l.Libelle).isEmpty())
                ligne.Libelle = l.Libelle;
        }
        ligne.Quantite = l.Prise;
        ligne.PrixUnitaireHt = l.Prix;
        ligne.Remise = 0;
        ajouter(std::move(ligne));
    }
    if (piece.Lignes.isEmpty())
        sepa::Refuser("Rien n'est pointé : cochez au moins une ligne.");
    // The gap below is measured on these totals.
    piece.CalculerTotaux();

    // Positive when the supplier charges more than was matched: document 100.00, matched 98.50,
    // gap 1.50. The line added below carries it with its sign and brings the two totals together.
    const Monnaie ecart = recue.TotalHt - piece.TotalHtNet;
    const QString motif = Rogner(motifEcart);
    const bool avecEcart = Absolu(ecart) >= DemiCentime;
    if (avecEcart) {
        if (motif.isEmpty())
            sepa::Refuser("Le pointé fait %s HT, le document %s : l'écart de %s s'explique ou s'accepte avec son motif.",
                    {FormaterDecimales(piece.TotalHtNet, 2), FormaterDecimales(recue.TotalHt, 2), FormaterDecimales(ecart, 2)});
        double taux = 0;
        if (!recue.Tva.isEmpty()) {
            // Below any absolute amount, so even a base of zero replaces it. The gap takes the
            // rate with the largest base: with 200 at 20 % and 50 at 5.5 %, it is 20 %.
            Monnaie plusGrande = Monnaie::DepuisUnites(-1);
            for (const TxTvaRecue& t : recue.Tva)
                if (Absolu(t.Base) > plusGrande) {
                    plusGrande = Absolu(t.Base);
                    taux = t.Base.EstNul() ? 0 : t.Taux;
                }
        } else if (!recue.TotalHt.EstNul()) {
            // Without a VAT breakdown the rate is worked out from the totals, and rounding to two
            // decimals removes the effect of rounded amounts: 19.99 on 99.97 gives 19.996, hence
            // 20.
            taux = AuCentime(recue.TotalTva.VersDouble() / recue.TotalHt.VersDouble() * 100.0).VersDouble();
        }
        TxLigneVente ligne;
        ligne.TypeLigne = QStringLiteral("ARTICLE");
        ligne.Libelle = Texte("Écart accepté : %s", {motif}).left(250);
        ligne.Quantite = 1;
        ligne.PrixUnitaireHt = ecart;
        PoserTva(ligne, taux);
        ajouter(std::move(ligne));
        // The gap line changes the VAT as well, so the totals are redone before the VAT is
        // compared.
        piece.CalculerTotaux();
    }
    // The supplier's VAT prevails: from half a cent of difference, its total is forced onto the
    // purchase invoice.
    if (Absolu(piece.TotalTva - recue.TotalTva) >= DemiCentime) {
        piece.TvaForcee = true;
        piece.TotalTvaForce = recue.TotalTva;
        piece.CalculerTotaux();
    }

    qint64 idPiece = 0;
    // The invoice and its received one commit together: a lost answer names the invoice's key.
    piece.CleEnregistrement = cle.isEmpty() ? NouvelleCleEnregistrement() : cle;
    const TxEnregistrementEnAttente attente{TxPiecesVente::TableDuType(piece.TypePiece), QStringLiteral("ID_PIECE"),
                                            piece.CleEnregistrement};
    EnregistrerAvecCle(Connexion(), attente, [&] {
    Connexion().DansTransaction([&] {
        // Saved first because the link below needs its identifier.
        idPiece = TxPiecesVente::EnregistrerValide(piece);
        int n = 0;
        try {
            // ID_PIECE IS NULL lets one purchase invoice only claim the received one; a later
            // attempt updates no row. The gap and its reason stay null when there is no gap.
            n = Connexion().Executer(
                QStringLiteral("UPDATE FACTURES_RECUES SET ID_PIECE = ?, ECART = ?, MOTIF_ECART = ? "
                               "WHERE ID_FACTURE_RECUE = ? AND ID_PIECE IS NULL"),
                {sepa::Id64(idPiece), avecEcart ? QVariant::fromValue(ecart) : QVariant(),
                 avecEcart ? QVariant(motif.left(250)) : QVariant(), sepa::Id64(idFactureRecue)});
        } catch (const std::exception& e) {
            // Held by another workstation that is making the same invoice.
            if (!EstConflitVerrou(e))
                throw;
        }
        // Reached both when the row was already linked and when it was locked. Refusing inside the
        // transaction keeps the purchase invoice just saved from remaining without its received
        // one.
        if (n == 0)
            sepa::Refuser("Cette facture reçue vient de faire sa facture fournisseur sur un autre poste.");
    });
    });
    return idPiece;
}

} // namespace TxFacturesRecues
} // namespace zov
