/*
 * Fills document lines from the article catalogue and looks articles up by code, barcode or typed
 * text. Both line fillers go through Remplir, which reads the article, works out its costs, then
 * adds zones, account and combination; the purchase filler afterwards replaces the prices with the
 * supplier's or the last purchase price. The line passed in is the state these steps share, and
 * later steps read fields set by earlier ones, so their order matters. The lookups return ids or
 * short proposals and touch no line.
 */
#include "data/documents/LignesArticles.h"

#include "core/Connexion.h"
#include "core/Langue.h"
#include "core/Zones.h"
#include "data/catalogue/Article.h"
#include "data/catalogue/Gammes.h"
#include "data/catalogue/Rorade.h"
#include "data/documents/TvaPiece.h"
#include "data/reference/MotsArticles.h"

namespace zov::TxPiecesVente {

namespace {

// The longest code prefix the first pass binds.
constexpr int LongueurTexte = 250;

// The result is written into the SQL text as the row count of FIRST, so it has to be a positive
// number.
int32_t Limite(int32_t nombre) { return nombre > 0 ? nombre : 12; }

// Code, label and active flag of the articles of an open query, as read.
QVector<TxCodeLibelle> Propositions(TxRequete& q)
{
    // Any query passed here must select CODE, LIBELLE, ACTIF and ID_ARTICLE, as both passes of
    // ChercherArticles do. A null ACTIF counts as active, and Donnee carries the article id
    // alongside the code.
    QVector<TxCodeLibelle> r;
    const QString inactif = Traduire(QStringLiteral(" (inactif)"));
    for (bool l = q.Ouvrir(); l; l = q.Suivant()) {
        TxCodeLibelle c;
        c.Code = q.Champ("CODE").Texte();
        c.Libelle = q.Champ("LIBELLE").Texte();
        if (!q.Champ("ACTIF").Booleen(true))
            c.Libelle += inactif;
        c.Donnee = q.Champ("ID_ARTICLE").Entier();
        r.append(c);
    }
    return r;
}

// Fills the line for either side; the last purchase price read comes back
// for the purchase line.
void Remplir(TxLigneVente& ligne, int32_t idArticle, int32_t idLigneGamme1, int32_t idLigneGamme2, bool achat,
             Monnaie& dernierPrixAchat)
{
    ligne.Vider();
    dernierPrixAchat = Monnaie();
    if (idArticle < 1)
        throw EZov(Traduire(QStringLiteral("Choisissez l'article.")));

    // The VAT table is joined with LEFT JOIN so that an article without a known VAT code still
    // gives a row, with a rate of 0. An inner join would report such an article as missing.
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT A.ID_ARTICLE, A.CODE, A.LIBELLE, A.PRIX_BASE_HT, A.UNITE_VENTE, A.CODE_TVA, "
        "COALESCE(V.TAUX, 0) AS TAUX_TVA, COALESCE(A.PAMP, 0) AS PAMP, "
        "COALESCE(A.DERNIER_PRIX_ACHAT, 0) AS DERNIER_PRIX_ACHAT, COALESCE(A.ACTIF, TRUE) AS ACTIF, "
        "A.TYPE_ARTICLE, COALESCE(A.POIDS_NET, 0) AS POIDS_NET, A.LONGUEUR, A.LARGEUR, A.EPAISSEUR, "
        "A.DESIGNATION_RTF, COALESCE(A.FRAIS, 0) AS FRAIS, A.VALORISATION, A.CODE_BARRE "
        "FROM ARTICLES A LEFT JOIN TVA V ON V.CODE = A.CODE_TVA WHERE A.ID_ARTICLE = ?"));
    q->Lier(0, idArticle);
    if (!q->Ouvrir())
        throw EZov(Traduire(QStringLiteral("Cet article n'existe plus.")));

    ligne.ArticleActif = q->Champ("ACTIF").Booleen(true);
    ligne.IdArticle = q->Champ("ID_ARTICLE").Entier();
    ligne.Reference = Rogner(q->Champ("CODE").Texte());
    ligne.Libelle = Rogner(q->Champ("LIBELLE").Texte());
    ligne.PrixUnitaireHt = q->Champ("PRIX_BASE_HT").Devise();
    ligne.Unite = Rogner(q->Champ("UNITE_VENTE").Texte());
    ligne.CodeTva = Rogner(q->Champ("CODE_TVA").Texte());
    ligne.TauxTva = q->Champ("TAUX_TVA").Double(0);

    TxPrixArticle prix;
    prix.Pamp = q->Champ("PAMP").Devise();
    prix.DernierPrixAchat = q->Champ("DERNIER_PRIX_ACHAT").Devise();
    prix.Frais = q->Champ("FRAIS").Devise();
    prix.Valorisation = Rogner(q->Champ("VALORISATION").Texte());
    dernierPrixAchat = prix.DernierPrixAchat;
    // When this cost is zero, the subtraction below takes nothing away: with a PAMP of 0 and a
    // last price of 12.00, the purchase price becomes 0 + 12.00 - 0 = 12.00.
    const Monnaie retenu = prix.CoutAchatRetenu();
    // Without the valuation's cost, the other one stands in.
    ligne.PrixAchat = retenu.EstNul() ? prix.Pamp + prix.DernierPrixAchat - retenu : retenu;
    // Charges become a percentage of the purchase price, and a zero price gives 0 rather than a
    // division by zero. Charges of 2.50 on a price of 10.00 give 25 %, and the cost price below is
    // 12.50.
    ligne.FraisPourcent =
        ligne.PrixAchat.EstNul() ? 0.0 : prix.Frais.VersDouble() / ligne.PrixAchat.VersDouble() * 100.0;
    ligne.PrixRevient = ligne.PrixAchat + prix.Frais;

    ligne.TypeArticle = Rogner(q->Champ("TYPE_ARTICLE").Texte());
    ligne.PoidsUnitaire = q->Champ("POIDS_NET").Double(0);
    // The thickness is read for VOLUME articles alone. The quantity follows from the dimensions
    // when the result is above 0; otherwise the line keeps the quantity it had after being
    // cleared.
    if (ligne.Dimensionnee()) {
        ligne.Longueur = q->Champ("LONGUEUR").Double(0);
        ligne.Largeur = q->Champ("LARGEUR").Double(0);
        if (ligne.TypeArticle.compare(QLatin1String("VOLUME"), Qt::CaseInsensitive) == 0)
            ligne.Epaisseur = q->Champ("EPAISSEUR").Double(0);
        const double quantite = QuantiteDesDimensions(ligne.TypeArticle, ligne.Dimensions());
        if (quantite > 0)
            ligne.Quantite = quantite;
    }
    ligne.Rtf = q->Champ("DESIGNATION_RTF").Texte();
    ligne.CodeBarre = Rogner(q->Champ("CODE_BARRE").Texte());
    q->Fermer();

    // The side of the document selects which extra fields are loaded. The account helpers below
    // receive the line and its VAT code, so both must be filled before this point.
    ligne.Zones = TxZones::ValeursDeLArticle(ligne.IdArticle, TxZones::EmplacementLigne(achat));
    // One account field serves both sides.
    ligne.CompteVente = achat ? CompteAchatDeLigne(ligne, ligne.CodeTva) : CompteDeLigne(ligne, ligne.CodeTva, false);
    ligne.OriginePrix = QStringLiteral("BASE");

    // A first id of 0 or less means no combination, and the second id is then ignored. A
    // combination's barcode replaces the article's when both ids match and it is not blank.
    if (idLigneGamme1 > 0) {
        ligne.IdLigneGamme1 = idLigneGamme1;
        ligne.IdLigneGamme2 = idLigneGamme2;
        ligne.LibelleGamme = TxGammes::LibelleCombinaison(idLigneGamme1, idLigneGamme2);
        for (const TxCombinaisonArticle& c : TxCombinaisonsArticle::Lire(ligne.IdArticle))
            if (c.Id1 == idLigneGamme1 && c.Id2 == idLigneGamme2 && !Rogner(c.CodeBarre).isEmpty()) {
                ligne.CodeBarre = Rogner(c.CodeBarre);
                break;
            }
        if (!ligne.LibelleGamme.isEmpty()) {
            ligne.Libelle += QStringLiteral(" - ") + ligne.LibelleGamme;
            ligne.Rtf.clear(); // the article's text would not name the combination
        }
    }
    ligne.Ingredient = EstMoPeinture(ligne.IdArticle);
}

} // namespace

// The last purchase price that Remplir hands back has no use on a sales line and is dropped.
void RemplirLigneArticle(TxLigneVente& ligne, int32_t idArticle, int32_t idLigneGamme1, int32_t idLigneGamme2)
{
    Monnaie dernier;
    Remplir(ligne, idArticle, idLigneGamme1, idLigneGamme2, false, dernier);
}

// Starts from the common filling, then overrides prices and costs. With a base price of 20.00, a
// supplier price of 0 and a last purchase price of 14.00, the unit price, purchase price and cost
// price all end at 14.00.
void RemplirLigneAchat(TxLigneVente& ligne, int32_t idArticle, int32_t idFournisseur, int32_t idLigneGamme1,
                       int32_t idLigneGamme2)
{
    Monnaie dernier;
    Remplir(ligne, idArticle, idLigneGamme1, idLigneGamme2, true, dernier);
    bool prixFournisseur = false;
    if (idFournisseur > 0) {
        auto q = Connexion().Requete(QStringLiteral(
            "SELECT FIRST 1 F.REFERENCE, COALESCE(F.PRIX_ACHAT, 0) AS PRIX_ACHAT, F.UNITE_ACHAT "
            "FROM ARTICLES_FOURNISSEURS F WHERE F.ID_ARTICLE = ? AND F.ID_TIERS = ?"));
        q->LierPositions({ligne.IdArticle, idFournisseur});
        if (q->Ouvrir()) {
            ligne.ReferenceFournisseur = Rogner(q->Champ("REFERENCE").Texte());
            const Monnaie prix = q->Champ("PRIX_ACHAT").Devise();
            // A supplier row priced at 0 counts as having no price, yet its reference and its
            // unit, if not blank, are still taken.
            if (prix > Monnaie()) {
                ligne.PrixUnitaireHt = prix;
                prixFournisseur = true;
            }
            const QString unite = Rogner(q->Champ("UNITE_ACHAT").Texte());
            if (!unite.isEmpty())
                ligne.Unite = unite;
        }
    }
    if (!prixFournisseur)
        ligne.PrixUnitaireHt = dernier;
    ligne.OriginePrix = QStringLiteral("BASE");
    // No tariff applies to the price just set, so the tariff id and detail are reset along with
    // the origin.
    ligne.IdTarifApplique = 0;
    ligne.DetailTarif.clear();
    // The costs computed from the catalogue are replaced by the price being paid. Charges go to 0
    // so that they agree with a cost price equal to the purchase price.
    ligne.PrixAchat = ligne.PrixUnitaireHt;
    ligne.PrixRevient = ligne.PrixUnitaireHt;
    ligne.FraisPourcent = 0;
}

int32_t ArticleParCode(const QString& code)
{
    const QString t = Rogner(code);
    if (t.isEmpty())
        return 0;
    // The lowest id wins when several articles share the code. Adding 0 turns the sort key into an
    // expression, which keeps Firebird from walking an index on ID_ARTICLE for the order and
    // leaves it free to use one on CODE.
    return Connexion().ScalaireEntier(
        QStringLiteral("SELECT FIRST 1 ID_ARTICLE FROM ARTICLES WHERE CODE = ? ORDER BY ID_ARTICLE + 0"), {t}, 0);
}

int32_t ArticleParCodeBarre(const QString& codeBarre)
{
    const QString t = Rogner(codeBarre);
    if (t.isEmpty())
        return 0;
    // Same sort as in ArticleParCode: the lowest id is returned, and the expression keeps the id
    // index out of the plan.
    return Connexion().ScalaireEntier(
        QStringLiteral("SELECT FIRST 1 ID_ARTICLE FROM ARTICLES WHERE CODE_BARRE = ? ORDER BY ID_ARTICLE + 0"), {t}, 0);
}

QVector<TxCodeLibelle> ChercherArticles(const QString& texte, int32_t nombre)
{
    const QString t = MajusculesAscii(Rogner(texte));
    if (t.isEmpty())
        return {};
    const QString limite = QString::number(Limite(nombre));
    // A text longer than the cast starts no code: only its words count.
    if (t.size() <= LongueurTexte) {
        // The cast length and LongueurTexte must change together, since a longer bound text would
        // overflow the parameter.
        auto q = Connexion().Requete(QStringLiteral(
            "SELECT FIRST %1 A.CODE, A.LIBELLE, COALESCE(A.ACTIF, TRUE) AS ACTIF, A.ID_ARTICLE FROM ARTICLES A "
            "WHERE A.CODE STARTING WITH CAST(:F AS VARCHAR(250)) ORDER BY A.CODE")
                                         .arg(limite));
        q->Lier(QStringLiteral("F"), t);
        const QVector<TxCodeLibelle> r = Propositions(*q);
        if (!r.isEmpty())
            return r;
    }
    // The words reach the SQL only as literals the word index writes.
    const QString ids = TxMotsArticles::ConditionRecherche(TxMotsArticles::Mots(t), QString());
    // No condition means the text gave no word to search for, and the query below would have no
    // source to select from.
    if (ids.isEmpty())
        return {};
    // The condition stands in the FROM clause as a row source exposing ID_ARTICLE. Both values go
    // through a single arg call, which substitutes in one pass, so a percent sequence inside the
    // condition is not taken for a placeholder.
    auto m = Connexion().Requete(QStringLiteral(
        "SELECT FIRST %1 A.CODE, A.LIBELLE, COALESCE(A.ACTIF, TRUE) AS ACTIF, A.ID_ARTICLE FROM %2 K "
        "JOIN ARTICLES A ON A.ID_ARTICLE = K.ID_ARTICLE ORDER BY A.CODE")
                                     .arg(limite, ids));
    return Propositions(*m);
}

} // namespace zov::TxPiecesVente
