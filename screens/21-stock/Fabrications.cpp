/*
 * Lists the manufacturing orders and slips held in PIECES_STOCK and turns toolbar keys into
 * openings of the manufacturing form or into a cancellation. The query, the columns and the
 * standard layout are tied by the query's aliases: a renamed alias has to follow in
 * DefinirColonnes and DispositionStandard. Actions reach ExecuterAction as keys; those that open
 * the form meet in Ouvrir, which checks the right to create. The text handed over there is the
 * small key language that LireCleFicheFabrication parses.
 */
#include "screens/21-stock/Fabrications.h"

#include "core/Connexion.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "screens/21-stock/data/Fabrication.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/Grille.h"
#include "ui/lists/ReglesCouleur.h"

namespace zov {

namespace {

// Labels are pasted into the query text, not bound as parameters, so the translated text has to
// pass through LitteralSql: a translation may hold an apostrophe.
QString L(const char* texte) { return LitteralSql(Traduire(QString::fromUtf8(texte))); }
const QString CleEcran = QStringLiteral("STOCKS.FABRICATIONS");
const QString CleFicheFab = QStringLiteral("STOCKS.FABRICATIONS.FICHE");

} // namespace

TxVueFabrications::TxVueFabrications(QWidget* parent) : TxVueFichier(parent)
{
    SetTitre(Traduire("Fabrications"));
    Construire();
}

QString TxVueFabrications::NomSingulier() { return Traduire("fabrication"); }
QString TxVueFabrications::NomPluriel() { return Traduire("fabrications"); }
QString TxVueFabrications::LibelleNouveau() { return Traduire("Nouvel ordre"); }

QString TxVueFabrications::SqlListe()
{
    // The raw codes are selected beside their translated labels because rules must compare a value
    // that does not change with the language. An unforeseen state shows its code through the ELSE.
    // The left joins keep documents without an origin or a user in the list. The five labels are
    // given to one arg call, so a percent sign inside a translation is not taken for a
    // placeholder.
    return QStringLiteral("SELECT P.ID_PIECE, P.TYPE_PIECE, CASE P.TYPE_PIECE WHEN 'ORDFAB' THEN %1 ELSE %2 END AS TYPE_LIB, "
                          "P.NUMERO, P.DATE_PIECE, D.CODE AS DEPOT, P.DESCRIPTION, P.ETAT, CASE P.ETAT WHEN 'VALIDE' THEN "
                          "%3 WHEN 'TRANSFORME' THEN %4 WHEN 'ANNULE' THEN %5 ELSE P.ETAT END AS ETAT_LIB, "
                          "(SELECT COUNT(*) FROM PIECES_STOCK_LIGNES L WHERE L.ID_PIECE = P.ID_PIECE) AS NB_LIGNES, "
                          "CAST((SELECT LIST(TRIM(A.CODE), ', ') FROM PIECES_STOCK_LIGNES L JOIN ARTICLES A ON "
                          "A.ID_ARTICLE = L.ID_ARTICLE WHERE L.ID_PIECE = P.ID_PIECE) AS VARCHAR(1000)) AS ARTICLES_LIB, "
                          "O.NUMERO AS ORIGINE, COALESCE(U.NOM, U.CODE, '') AS UTILISATEUR FROM PIECES_STOCK P "
                          "JOIN DEPOTS D ON D.ID_DEPOT = P.ID_DEPOT LEFT JOIN PIECES_STOCK O ON O.ID_PIECE = "
                          "P.ID_PIECE_ORIGINE LEFT JOIN UTILISATEURS U ON U.ID_UTILISATEUR = P.ID_UTILISATEUR "
                          "WHERE P.TYPE_PIECE IN ('ORDFAB', 'BONFAB')")
        .arg(L("Ordre"), L("Bon"), L("Validé"), L("Transformé"), L("Annulé"));
}

void TxVueFabrications::DefinirColonnes()
{
    // Cleared first, so that a second call does not add the columns twice.
    Source()->ViderColonnes();
    AjouterColonne(QStringLiteral("TYPE_LIB"), Traduire("Document"), tcTexte, 100);
    AjouterColonne(QStringLiteral("NUMERO"), Traduire("Numéro"), tcTexte, 110, true, true);
    AjouterColonne(QStringLiteral("DATE_PIECE"), Traduire("Date"), tcDateHeure, 140, true, true);
    AjouterColonne(QStringLiteral("DEPOT"), Traduire("Dépôt"), tcTexte, 90);
    AjouterColonne(QStringLiteral("ETAT_LIB"), Traduire("État"), tcTexte, 100);
    AjouterColonne(QStringLiteral("ARTICLES_LIB"), Traduire("Nomenclatures"), tcTexte, 260);
    AjouterColonne(QStringLiteral("NB_LIGNES"), Traduire("Lignes"), tcEntier, 70);
    AjouterColonne(QStringLiteral("ORIGINE"), Traduire("Depuis l'ordre"), tcTexte, 110);
    AjouterColonne(QStringLiteral("DESCRIPTION"), Traduire("Description"), tcTexte, 220);
    AjouterColonne(QStringLiteral("UTILISATEUR"), Traduire("Utilisateur"), tcTexte, 140);
    // These two carry the codes themselves; the greying rule in DispositionStandard reads ETAT,
    // not ETAT_LIB.
    AjouterColonne(QStringLiteral("TYPE_PIECE"), Traduire("Type"), tcTexte, 80, false);
    AjouterColonne(QStringLiteral("ETAT"), Traduire("Code état"), tcTexte, 90, false);
}

void TxVueFabrications::DispositionStandard()
{
    TxVueFichier::DispositionStandard();
    // ID_PIECE settles equal dates: of documents 41 and 42 with the same DATE_PIECE, 42 comes
    // first.
    Source()->DefinirTri({{QStringLiteral("DATE_PIECE"), stDecroissant}, {QStringLiteral("ID_PIECE"), stDecroissant}});
    for (const char* etat : {"ANNULE", "TRANSFORME"})
        GriserSi(Disposition(), QStringLiteral("ETAT"), QString::fromLatin1(etat));
    OptionsStandard(2);
}

void TxVueFabrications::AjouterBoutonsApresNouveau()
{
    AjouterBouton(QStringLiteral("BON_NOUVEAU"), Traduire("Nouveau bon"), GlypheAjouter, TxGenreBouton::gbSecondaire);
}

void TxVueFabrications::AjouterBoutonsActions()
{
    AjouterSeparateur();
    AjouterBouton(QStringLiteral("TRANSFORMER"), Traduire("Transformer en bon"), GlypheFlecheDroite, TxGenreBouton::gbSecondaire);
    AjouterSeparateur();
}

// The callback is tested before the right, so nothing is asked of the user when no host can open
// the form.
void TxVueFabrications::Ouvrir(const QString& cleFiche)
{
    if (SurOuvrirFiche && ExigerDroit(CleEcran, dCreer))
        SurOuvrirFiche(CleFicheFab, cleFiche, CleEcran);
}

// Type and state are asked again from TxFabrication by id, not taken from the row, which may be
// older than the document. This only opens the form: order 42 gives "DEPUIS:42", and the slip is
// made when that form is saved.
void TxVueFabrications::Transformer()
{
    const int ligne = Grille()->LigneCourante();
    if (ligne < 0 || !Source()->Charge() || ligne >= Source()->NbLignes()) {
        Informer(TraduirePhrase("Choisissez d'abord un ordre de fabrication."));
        return;
    }
    const int64_t id = CleDeLigne(ligne).toLongLong();
    QString type, etat;
    if (!TxFabrication::TypeEtEtat(id, type, etat)) {
        Informer(TraduirePhrase("Ce document est introuvable : rafraîchissez la liste."));
        return;
    }
    if (type != QLatin1String("ORDFAB")) {
        Informer(TraduirePhrase("Seul un ordre de fabrication se transforme en bon."));
        return;
    }
    if (etat != QLatin1String("VALIDE")) {
        Informer(TraduirePhrase("Cet ordre a déjà été transformé ou annulé."));
        return;
    }
    Ouvrir(QStringLiteral("DEPUIS:") + QString::number(id));
}

// True means the key was handled, even if the action then stopped on a message; false tells the
// caller that the key is not one of these.
bool TxVueFabrications::ExecuterAction(const QString& cle)
{
    if (cle == QLatin1String("NOUVEAU")) {
        Ouvrir(QStringLiteral("ORDFAB"));
        return true;
    }
    if (cle == QLatin1String("BON_NOUVEAU")) {
        Ouvrir(QStringLiteral("BONFAB"));
        return true;
    }
    if (cle == QLatin1String("TRANSFORMER")) {
        Transformer();
        return true;
    }
    return false;
}

// The row's key is the document id. True is returned as soon as Annuler comes back, so a failure
// can reach the caller only as an exception.
bool TxVueFabrications::SupprimerCle(const QString& cle)
{
    TxFabrication::Annuler(cle.toLongLong(), QStringLiteral("Annule depuis la liste"));
    return true;
}

} // namespace zov
