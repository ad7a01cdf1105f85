/*
 * Lists stock movements over a period, for one article or all, and opens, creates, corrects or
 * cancels the document behind a movement. FPeriode and FIdArticle hold the choice, and Condition
 * turns them into the WHERE clause shared by the full query and the key query. PoserArticle
 * changes the article and both queries without reading; Appliquer rebuilds them and reads.
 * FAttendre holds reading back when the unfiltered list is known to pass its ceiling, which
 * SuivreLimite remembers in a preference after a reading. Corrections and cancellations concern
 * the whole source document, not a single movement.
 */
#include "screens/21-stock/Mouvements.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "core/Preferences.h"
#include "core/Types.h"
#include "core/Zones.h"
#include "data/catalogue/PiecesStock.h"
#include "data/catalogue/Stocks.h"
#include "data/documents/LignesArticles.h"
#include "data/documents/Ventes.h"
#include "screens/21-stock/data/Fabrication.h"
#include "ui/forms/Choix.h"
#include "ui/foundation/ChoixPeriode.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/Grille.h"
#include "ui/lists/ReglesCouleur.h"

#include <algorithm>

namespace zov {

namespace {

const QString CleEcran = QStringLiteral("STOCKS.MOUVEMENTS");
const QString CleFicheStock = QStringLiteral("STOCKS.MOUVEMENTS.FICHE");
// Preference holding "1" when the default view was last seen to pass the ceiling, and an empty
// text otherwise.
const QString CleLimite = QStringLiteral("STOCK.MOUVEMENTS.LIMITE");
// Hands an article to a view built during OuvrirPourArticle, whose constructor has no parameter
// for it. It is 0 outside that call.
int32_t ArticleEnAttente = 0;

// "CASE col WHEN 'CODE' THEN 'Libellé' … ELSE col END": the grid shows the
// words, the codes stay in their hidden columns for filters and colours.
QString SqlLibelles(const QString& colonne, std::initializer_list<std::pair<const char*, const char*>> libelles)
{
    // A code without a label falls to the ELSE and shows as it is; REMPLACE, which
    // DispositionStandard greys, is such a state. The cast gives the column one type, whatever the
    // lengths of the translated labels.
    QString s = QStringLiteral("CAST(CASE ") + colonne;
    for (const auto& [code, libelle] : libelles)
        s += QStringLiteral(" WHEN ") + LitteralSql(QString::fromLatin1(code)) + QStringLiteral(" THEN ")
            + LitteralSql(Traduire(libelle));
    return s + QStringLiteral(" ELSE ") + colonne + QStringLiteral(" END AS VARCHAR(60))");
}

QString CodeArticle(int32_t id)
{
    return Connexion().ScalaireChaine(QStringLiteral("SELECT TRIM(CODE) FROM ARTICLES WHERE ID_ARTICLE = ?"), {id},
                                      QString());
}

} // namespace

TxVueMouvements::TxVueMouvements(QWidget* parent) : TxVueConsultation(parent)
{
    SetTitre(Traduire("Mouvements de stock"));
    FPeriode = TxPeriode::SixMois();
    FChoix = new TZov_ChoixPeriode(this);
    FChoix->setObjectName(QStringLiteral("Periode"));
    FChoix->SetFond(Couleurs().Fond);
    FChoix->Memoriser = false;
    FChoix->SetAvecSixMois(true);
    FChoix->SetPeriode(FPeriode);
    // The period picker has already changed when this runs; FPeriode has to be copied from it
    // first, since Condition reads only FPeriode.
    FChoix->OnChange = [this](QObject*) {
        FPeriode = FChoix->Periode();
        Appliquer();
    };
    FEtiArticle = new TZov_Etiquette(this);
    FEtiArticle->SetTexte(Traduire("Article"));
    FLsArticle = new TZov_ListeDeroulante(this);
    FLsArticle->setObjectName(QStringLiteral("Article"));
    FLsArticle->SetCompact(true);
    FLsArticle->SetAvecCode(true);
    FLsArticle->SetIndication(Traduire("Code ou désignation"));
    FLsArticle->SetOnProposer([](QObject*, const QString& texte) { return TxPiecesVente::ChercherArticles(texte, 12); });
    FLsArticle->SetOnRechercher([this](QObject*) {
        if (!SurChoisirArticle)
            return;
        int32_t id = 0;
        // The search window starts from the typed text only when no article is selected; otherwise
        // the box holds the current article's text, which would be a poor search.
        const QString texte = FLsArticle->IndexElement() < 0 ? FLsArticle->TexteRecherche() : QString();
        if (SurChoisirArticle(id, texte, QString(), QString()) && id > 0) {
            PoserArticle(id, false);
            Appliquer();
        }
    });
    // The element's Donnee carries the article id, and one without an id changes nothing.
    FLsArticle->OnProposition = [this](QObject*, const TxCodeLibelle& e) {
        if (e.Donnee > 0) {
            PoserArticle(e.Donnee, false);
            Appliquer();
        }
    };
    FLsArticle->OnSelection = [this](QObject*) {
        // Reacts only when the user empties the box while an article is set. FEnPose screens out
        // the changes RemplirArticle makes itself, and a selected element is no clearing.
        if (FEnPose || FIdArticle == 0 || FLsArticle->IndexElement() >= 0)
            return;
        PoserArticle(0, false);
        Appliquer();
    };
    FBtTous = new TZov_Bouton(this);
    FBtTous->setObjectName(QStringLiteral("Tous"));
    FBtTous->SetGenre(TxGenreBouton::gbSecondaire);
    FBtTous->SetGlyphe(GlypheFermer);
    FBtTous->setToolTip(Traduire("Tous les articles"));
    FBtTous->hide();
    FBtTous->OnClick = [this](QObject*) {
        if (FIdArticle == 0)
            return;
        PoserArticle(0, false);
        Appliquer();
    };
    // Read before Construire, so that a query built from there on already carries the waiting
    // article.
    FIdArticle = ArticleEnAttente;
    // An article narrows the list enough to read at once, so the stored limit is consulted only
    // without one.
    FAttendre = FIdArticle == 0 && DossierLimite();
    Construire();
    RemplirArticle();
    // Covers readings that finish later; Rafraichir calls SuivreLimite itself when the reading is
    // already over on return.
    Grille()->OnLectureFinie = [this](QObject*) { SuivreLimite(); };
    Grille()->MessageNonLue = Traduire("Beaucoup de mouvements : tapez un article ci-dessus, ou choisissez une période.");
}

QString TxVueMouvements::NomSingulier() { return Traduire("mouvement"); }
QString TxVueMouvements::NomPluriel() { return Traduire("mouvements"); }

// Opens the list on one article. An unknown id, or an article without a code, opens nothing.
void TxVueMouvements::OuvrirPourArticle(int32_t idArticle, bool devant)
{
    if (idArticle <= 0)
        return;
    const QString code = CodeArticle(idArticle);
    if (code.isEmpty())
        return;
    // The destructor clears the waiting article on every way out, exceptions included; otherwise
    // the next view opened normally would start on this article.
    struct Remise {
        ~Remise() { ArticleEnAttente = 0; }
    } remise;
    ArticleEnAttente = idArticle;
    // The same article also goes as an "=CODE" filter, the form FiltresRecus turns back into
    // FIdArticle.
    OuvrirFiltree(CleEcran, {QStringLiteral("ARTICLE")}, {u'=' + code}, devant);
}

bool TxVueMouvements::DossierLimite()
{
    try {
        // A preference that cannot be read counts as no limit, so a failure here does not keep the
        // view from opening.
        return TxPreferences::Lire(CleLimite, QString()) == QLatin1String("1");
    } catch (const std::exception&) {
        return false;
    }
}

QString TxVueMouvements::Condition()
{
    // The period must have a start, since the dates are written straight into the SQL; an empty
    // one falls back to six months.
    if (FPeriode.Du.EstVide())
        FPeriode = TxPeriode::SixMois();
    // The upper bound is the day after the last one, excluded, so movements at any hour of the
    // last day are kept. A period from 1 to 31 January gives >= '2024-01-01' and < '2024-02-01'.
    QString c = QStringLiteral(" WHERE M.DATE_MVT >= '%1' AND M.DATE_MVT < '%2'")
                    .arg(FPeriode.Du.VersDate().toString(QStringLiteral("yyyy-MM-dd")),
                         (FPeriode.Au.SansHeure() + 1).VersDate().toString(QStringLiteral("yyyy-MM-dd")));
    if (FIdArticle > 0)
        c += QStringLiteral(" AND M.ID_ARTICLE = ") + QString::number(FIdArticle);
    return c;
}

// The document number is looked for among stock documents, then sales, purchases and
// stock-takings. The type is compared along with the id, because the same id can exist in several
// of these tables. The line number is M.ID_LIGNE_SOURCE itself for a stock document, but the ORDRE
// of the matching line for a sale or a purchase.
QString TxVueMouvements::SqlListe()
{
    // Adding || '' or + 0 leaves a value unchanged but makes the column an expression, which an
    // index on the bare column cannot serve. QUANTITE is signed by SENS: 5 with a SENS of -1 shows
    // as -5. GAMME joins its two names, so "Rouge" and "XL" give "Rouge / XL", "Rouge" alone stays
    // "Rouge", and two missing names give NULL. A motive whose label is blank shows its code.
    const QString sql =
        QStringLiteral(
            "SELECT M.ID_MOUVEMENT, M.DATE_MVT, A.CODE AS ARTICLE, A.LIBELLE, P.ID_PIECE, D.CODE AS DEPOT, M.TYPE_MVT, "
            "M.SENS * M.QUANTITE AS QUANTITE, M.MOTIF, M.VALORISATION, M.STOCK_APRES, M.ETAT, M.TYPE_DOC_SOURCE, "
            "M.ID_DOC_SOURCE, "
            "COALESCE(P.NUMERO, "
            "(SELECT PV.NUMERO FROM PIECES_VENTE PV WHERE PV.ID_PIECE = M.ID_DOC_SOURCE AND PV.TYPE_PIECE || '' = "
            "M.TYPE_DOC_SOURCE), "
            "(SELECT PA.NUMERO FROM PIECES_ACHAT PA WHERE PA.ID_PIECE = M.ID_DOC_SOURCE AND PA.TYPE_PIECE || '' = "
            "M.TYPE_DOC_SOURCE), "
            "IIF(M.TYPE_DOC_SOURCE = 'INVENT', (SELECT I.NUMERO FROM INVENTAIRES I WHERE I.ID_INVENTAIRE = "
            "M.ID_DOC_SOURCE), NULL)) AS PIECE, "
            "L.NUMERO_LOT, S.NUMERO_SERIE, "
            "NULLIF(TRIM(COALESCE(G1.NOM, '') || IIF(G2.NOM IS NULL, '', ' / ' || G2.NOM)), '') AS GAMME, "
            "CASE "
            // Manufacturing lines have no table yet: their number stays empty.
            "WHEN M.TYPE_DOC_SOURCE = 'BONFAB' THEN NULL "
            "WHEN P.ID_PIECE IS NOT NULL THEN M.ID_LIGNE_SOURCE "
            "WHEN M.ID_LIGNE_SOURCE IS NULL OR M.TYPE_DOC_SOURCE = 'INVENT' THEN NULL "
            "WHEN EXISTS (SELECT 1 FROM PIECES_VENTE PV WHERE PV.ID_PIECE = M.ID_DOC_SOURCE AND PV.TYPE_PIECE || '' = "
            "M.TYPE_DOC_SOURCE) THEN (SELECT VL.ORDRE FROM PIECES_VENTE_LIGNES VL WHERE VL.ID_LIGNE = M.ID_LIGNE_SOURCE "
            "AND VL.ID_PIECE + 0 = M.ID_DOC_SOURCE) "
            "WHEN EXISTS (SELECT 1 FROM PIECES_ACHAT PA WHERE PA.ID_PIECE = M.ID_DOC_SOURCE AND PA.TYPE_PIECE || '' = "
            "M.TYPE_DOC_SOURCE) THEN (SELECT AL.ORDRE FROM PIECES_ACHAT_LIGNES AL WHERE AL.ID_LIGNE = "
            "M.ID_LIGNE_SOURCE AND AL.ID_PIECE + 0 = M.ID_DOC_SOURCE) "
            "ELSE NULL END AS LIGNE, "
            "COALESCE(U.NOM, U.CODE, '') AS UTILISATEUR, ")
        + SqlLibelles(QStringLiteral("M.TYPE_MVT"), {{"ENTREE", "Entrée"},
                                                    {"SORTIE", "Sortie"},
                                                    {"TRANSFERT", "Transfert"},
                                                    {"INVENTAIRE", "Inventaire"},
                                                    {"FABRICATION", "Fabrication"},
                                                    {"CORRECTION", "Correction"}})
        + QStringLiteral(" AS TYPE_LIB, ")
        + QStringLiteral("COALESCE(NULLIF(TRIM(MM.LIBELLE), ''), M.MOTIF) AS MOTIF_LIB, ")
        + SqlLibelles(QStringLiteral("M.ETAT"), {{"VALIDE", "Validé"}, {"ANNULE", "Annulé"}})
        + QStringLiteral(" AS ETAT_LIB "
                         "FROM MOUVEMENTS_STOCK M "
                         "JOIN ARTICLES A ON A.ID_ARTICLE = M.ID_ARTICLE "
                         "JOIN DEPOTS D ON D.ID_DEPOT = M.ID_DEPOT "
                         "LEFT JOIN PIECES_STOCK P ON P.ID_PIECE = M.ID_DOC_SOURCE AND P.TYPE_PIECE = M.TYPE_DOC_SOURCE "
                         "LEFT JOIN ARTICLES_LOTS L ON L.ID_LOT = M.ID_LOT "
                         "LEFT JOIN ARTICLES_SERIES S ON S.ID_SERIE = M.ID_SERIE "
                         "LEFT JOIN GAMMES_LIGNES G1 ON G1.ID_LIGNE_GAMME = M.ID_LIGNE_GAMME_1 "
                         "LEFT JOIN GAMMES_LIGNES G2 ON G2.ID_LIGNE_GAMME = M.ID_LIGNE_GAMME_2 "
                         "LEFT JOIN MOTIFS_MOUVEMENT MM ON MM.CODE = M.MOTIF "
                         "LEFT JOIN UTILISATEURS U ON U.ID_UTILISATEUR = M.ID_UTILISATEUR")
        + Condition();
    // The zone name must stay the one DefinirColonnes passes to AjouterColonnesZones, so that the
    // columns added there find their fields in this query.
    return TxZones::SqlAvecZones(QStringLiteral("PIECE_STOCK"), sql, {}, true);
}

// A lighter form of SqlListe, without the outer joins and subqueries. It keeps the inner joins and
// the same Condition, so both queries describe the same movements; a change to one filter has to
// reach the other.
QString TxVueMouvements::SqlCles()
{
    return QStringLiteral("SELECT M.ID_MOUVEMENT, M.DATE_MVT, A.CODE AS ARTICLE, A.LIBELLE,  D.CODE AS DEPOT, M.TYPE_MVT, "
                          "M.SENS * M.QUANTITE AS QUANTITE, M.MOTIF,  M.VALORISATION, M.STOCK_APRES, M.ETAT, "
                          "M.TYPE_DOC_SOURCE, M.ID_DOC_SOURCE  FROM MOUVEMENTS_STOCK M  JOIN ARTICLES A ON A.ID_ARTICLE "
                          "= M.ID_ARTICLE  JOIN DEPOTS D ON D.ID_DEPOT = M.ID_DEPOT")
           + Condition();
}

// Names exactly the fields SqlCles selects. A field added here has to be added there too, under
// the same alias.
QStringList TxVueMouvements::ColonnesLegeres()
{
    return {QStringLiteral("ID_MOUVEMENT"), QStringLiteral("DATE_MVT"),     QStringLiteral("ARTICLE"),
            QStringLiteral("LIBELLE"),      QStringLiteral("DEPOT"),        QStringLiteral("TYPE_MVT"),
            QStringLiteral("QUANTITE"),     QStringLiteral("MOTIF"),        QStringLiteral("VALORISATION"),
            QStringLiteral("STOCK_APRES"),  QStringLiteral("ETAT"),         QStringLiteral("TYPE_DOC_SOURCE"),
            QStringLiteral("ID_DOC_SOURCE")};
}

void TxVueMouvements::DefinirColonnes()
{
    // Emptied first, so that defining the columns again does not double them.
    Source()->ViderColonnes();
    AjouterColonne(QStringLiteral("DATE_MVT"), Traduire("Date"), tcDateHeure, 140, true, true);
    AjouterColonne(QStringLiteral("ARTICLE"), Traduire("Article"), tcTexte, 130, true, true);
    AjouterColonne(QStringLiteral("LIBELLE"), Traduire("Libellé"), tcTexte, 220);
    AjouterColonne(QStringLiteral("GAMME"), Traduire("Gamme"), tcTexte, 110);
    AjouterColonne(QStringLiteral("DEPOT"), Traduire("Dépôt"), tcTexte, 90);
    AjouterColonne(QStringLiteral("TYPE_LIB"), Traduire("Type"), tcTexte, 100);
    AjouterColonne(QStringLiteral("QUANTITE"), Traduire("Quantité"), tcDecimal, 90);
    AjouterColonne(QStringLiteral("MOTIF_LIB"), Traduire("Motif"), tcTexte, 130);
    AjouterColonne(QStringLiteral("VALORISATION"), Traduire("Coût unitaire"), tcDecimal, 100);
    AjouterColonne(QStringLiteral("STOCK_APRES"), Traduire("Stock après"), tcDecimal, 90);
    AjouterColonne(QStringLiteral("ETAT_LIB"), Traduire("État"), tcTexte, 90);
    AjouterColonne(QStringLiteral("PIECE"), Traduire("Document"), tcTexte, 110);
    AjouterColonne(QStringLiteral("LIGNE"), Traduire("Ligne"), tcEntier, 60);
    AjouterColonne(QStringLiteral("NUMERO_LOT"), Traduire("Lot"), tcTexte, 110);
    AjouterColonne(QStringLiteral("NUMERO_SERIE"), Traduire("N° de série"), tcTexte, 110);
    AjouterColonne(QStringLiteral("UTILISATEUR"), Traduire("Utilisateur"), tcTexte, 140);
    // From here on the columns are hidden. They keep the raw codes available beside the translated
    // words; the greying rule tests ETAT, for instance.
    AjouterColonne(QStringLiteral("TYPE_MVT"), Traduire("Code du type"), tcTexte, 90, false);
    AjouterColonne(QStringLiteral("MOTIF"), Traduire("Code du motif"), tcTexte, 110, false);
    AjouterColonne(QStringLiteral("ETAT"), Traduire("Code de l'état"), tcTexte, 90, false);
    AjouterColonne(QStringLiteral("TYPE_DOC_SOURCE"), Traduire("Type de document"), tcTexte, 90, false);
    AjouterColonne(QStringLiteral("ID_DOC_SOURCE"), Traduire("Id document"), tcEntier, 80, false);
    AjouterColonnesZones(QStringLiteral("PIECE_STOCK"), QString());
}

void TxVueMouvements::DispositionStandard()
{
    TxVueFichier::DispositionStandard();
    // The identifier puts movements with the same date and time in a stable order, newest first.
    Source()->DefinirTri({{QStringLiteral("DATE_MVT"), stDecroissant}, {QStringLiteral("ID_MOUVEMENT"), stDecroissant}});
    for (const char* etat : {"ANNULE", "REMPLACE"})
        GriserSi(Disposition(), QStringLiteral("ETAT"), QString::fromLatin1(etat));
    // The defaults replace the whole set of options, so the frozen columns have to be set
    // afterwards. In the standard order these two are the date and the article.
    Disposition()->Options = TxOptionsListe::Defaut();
    Disposition()->Options.ColonnesFigees = 2;
}

void TxVueMouvements::AjouterBoutonsActions()
{
    AjouterBouton(QStringLiteral("PIECE_NOUVELLE"), Traduire("Nouveau document"), GlypheAjouter, TxGenreBouton::gbPrimaire);
    AjouterBouton(QStringLiteral("PIECE_OUVRIR"), Traduire("Ouvrir le document"), GlypheDocument, TxGenreBouton::gbSecondaire);
    AjouterBouton(QStringLiteral("MVT_ANNULER"), Traduire("Annuler le document"), GlypheSupprimer, TxGenreBouton::gbDanger);
    AjouterBouton(QStringLiteral("MVT_CORRIGER"), Traduire("Corriger"), GlypheModifier, TxGenreBouton::gbSecondaire);
}

// The picker's height is in device pixels and is brought back to the 96 per inch scale: 45 pixels
// at 144 per inch give 30, and 38 with the margin. The lower bound of 1 prevents a division by
// zero.
int TxVueMouvements::HauteurEntete() { return 8 + FChoix->height() * 96 / std::max(1, PixelsParPouce(this)); }

void TxVueMouvements::PlacerEntete(const QRect& r)
{
    FRectEntete = r;
    const int h = FChoix->height();
    const int lc = FChoix->LargeurSouhaitee();
    FChoix->setGeometry(r.left(), r.top(), lc, h);
    int x = r.left() + lc + Echelle(24);
    FEtiArticle->setGeometry(x, r.top(), Echelle(50), h);
    x += Echelle(50) + Echelle(6);
    // The article box takes what is left after the square button and its gap, within limits.
    // QRect::right() is one less than the true edge, hence the + 1. At 96 per inch, with x at 380,
    // a right edge at 1000 and a height of 30, 584 remain and 380 are used; with an edge at 700,
    // 284 are used.
    const int la = std::clamp(r.right() + 1 - x - h - Echelle(6), Echelle(180), Echelle(380));
    FLsArticle->setGeometry(x, r.top(), la, h);
    FBtTous->setGeometry(x + la + Echelle(6), r.top(), h, h);
}

void TxVueMouvements::RemplirArticle()
{
    // Filling the box can raise its selection event; the flag keeps OnSelection from taking that
    // for the user clearing the article.
    FEnPose = true;
    FLsArticle->Vider();
    if (FIdArticle > 0) {
        const QString libelle = Connexion().ScalaireChaine(
            QStringLiteral("SELECT TRIM(LIBELLE) FROM ARTICLES WHERE ID_ARTICLE = ?"), {FIdArticle}, QString());
        // The box is emptied and given this single element, so index 0 just below is the current
        // article.
        FLsArticle->Ajouter(CodeArticle(FIdArticle), libelle, FIdArticle);
        FLsArticle->SetIndexElement(0);
    } else {
        FLsArticle->SetValeur(QString());
    }
    FBtTous->setVisible(FIdArticle > 0);
    FEnPose = false;
}

// Sets the article, negative ids counting as none, and prepares both queries, but does not read.
// Callers that want the rows follow it with Appliquer.
void TxVueMouvements::PoserArticle(int32_t id, bool remettrePeriode)
{
    FIdArticle = std::max(0, id);
    if (remettrePeriode) {
        // Picker and FPeriode are set together, so the period on screen is the one Condition uses.
        FPeriode = TxPeriode::SixMois();
        FChoix->SetPeriode(FPeriode);
    }
    RemplirArticle();
    Source()->DefinirSqlBase(SqlListe());
    Source()->DefinirSqlCles(SqlCles());
    Placer();
}

// Called after a deliberate choice of period or article, which is why it lifts the wait before
// reading.
void TxVueMouvements::Appliquer()
{
    FAttendre = false;
    Source()->DefinirSqlBase(SqlListe());
    Source()->DefinirSqlCles(SqlCles());
    Placer();
    Rafraichir();
}

void TxVueMouvements::Rafraichir()
{
    if (FAttendre) {
        // Nothing is read until the user narrows the list.
        Source()->Vider();
        Grille()->update();
        return;
    }
    TxVueFichier::Rafraichir();
    // If the reading is still running, OnLectureFinie makes this call when it ends.
    if (!Source()->LectureEnCours())
        SuivreLimite();
}

// Takes exact article filters out of the incoming list and applies them through FIdArticle
// instead, so they narrow the query itself. The other filters stay in the list, as does an article
// filter whose code is unknown.
void TxVueMouvements::FiltresRecus(const QVector<TxPaireFiltre>& filtres)
{
    auto& liste = const_cast<QVector<TxPaireFiltre>&>(filtres);
    int32_t retenu = 0;
    // Walks backwards because removing an entry shifts those after it. When several articles are
    // given, the one nearest the start is met last and is kept.
    for (int i = int(liste.size()) - 1; i >= 0; --i) {
        if (liste[i].first.compare(QLatin1String("ARTICLE"), Qt::CaseInsensitive) != 0
            || !liste[i].second.startsWith(u'='))
            continue;
        // The leading "=" is cut off and the rest trimmed, so "=AB12 " looks for AB12.
        const int32_t id = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_ARTICLE FROM ARTICLES WHERE CODE = ?"),
                                                      {Rogner(liste[i].second.mid(1))}, 0);
        if (id > 0) {
            liste.removeAt(i);
            retenu = id;
        }
    }
    // Runs even when no article was found: an article left from an earlier opening is cleared and
    // the period returns to six months.
    PoserArticle(retenu, true);
    FAttendre = false;
}

// Remembers whether the default view is too large to be read at opening. Only the view with all
// articles over six months is judged, and only once its rows are in, since a narrower one says
// nothing about it.
void TxVueMouvements::SuivreLimite()
{
    if (FIdArticle != 0 || FPeriode.Code != cpSixMois || !Source()->Charge() || Source()->LectureEnCours())
        return;
    const bool depasse = Source()->PlafondDepasse();
    // Staying below the ceiling proves something only if nothing else cut the list. After an
    // error, a search or a column filter the stored preference is left alone. Passing the ceiling
    // despite a filter is conclusive, so that case skips these tests.
    if (!depasse) {
        if (!Source()->ErreurLecture().isEmpty() || !Rogner(Source()->Requete()).isEmpty())
            return;
        for (const auto& c : Source()->Colonnes())
            if (!c->Filtre.isEmpty())
                return;
    }
    // Written only when it changes, so ordinary readings cost no write. A failed write is ignored,
    // as the preference only spares a reading.
    if (depasse != DossierLimite()) {
        try {
            TxPreferences::Ecrire(CleLimite, depasse ? QStringLiteral("1") : QString());
        } catch (const std::exception&) {
        }
    }
    // The rows just read stay on screen; it is the next Rafraichir that shows an empty list,
    // unless Appliquer, FiltresRecus or ACTUALISER lifts the wait first.
    if (depasse)
        FAttendre = true;
}

// Returns 0 when no row is current or the list is not loaded, which callers take as "nothing
// chosen".
int64_t TxVueMouvements::MouvementCourant()
{
    const int ligne = Grille()->LigneCourante();
    if (ligne < 0 || !Source()->Charge() || ligne >= Source()->NbLignes())
        return 0;
    return CleDeLigne(ligne).toLongLong();
}

// Opens the form of the document behind the movement, chosen by its type: manual stock document,
// manufacturing, stock-taking, then sale or purchase. If no form can be opened, the messages at
// the end explain where the movement comes from.
void TxVueMouvements::OuvrirSansFiche(int ligne)
{
    const int64_t id = ligne >= 0 && ligne < Source()->NbLignes() ? CleDeLigne(ligne).toLongLong() : 0;
    QString type;
    int64_t idDoc = 0;
    if (id > 0)
        TxStocks::SourceDuMouvement(id, type, idDoc);
    if (idDoc > 0 && SurOuvrirFiche) {
        if (TxPiecesStock::EstTypeManuel(type)) {
            SurOuvrirFiche(CleFicheStock, QString::number(idDoc), CleEcran);
            return;
        }
        if (type == QLatin1String("BONFAB")) {
            SurOuvrirFiche(QStringLiteral("STOCKS.FABRICATIONS.FICHE"), QString::number(idDoc), CleEcran);
            return;
        }
        if (type == QLatin1String("INVENT")) {
            SurOuvrirFiche(QStringLiteral("STOCKS.INVENTAIRES.FICHE"), QString::number(idDoc),
                           QStringLiteral("STOCKS.INVENTAIRES"));
            return;
        }
        // Both id and type must match, so a document that no longer exists, or a type belonging to
        // neither table, is not opened on the strength of its id alone.
        const int n = Connexion().ScalaireEntier(
                          QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE ID_PIECE = ? AND TYPE_PIECE = ?"),
                          {qint64(idDoc), type}, 0)
                      + Connexion().ScalaireEntier(
                          QStringLiteral("SELECT COUNT(*) FROM PIECES_ACHAT WHERE ID_PIECE = ? AND TYPE_PIECE = ?"),
                          {qint64(idDoc), type}, 0);
        if (n > 0) {
            // The form's key is built from the type's rights key by adding ".FICHE", so both have
            // to follow that naming.
            const QString cle = TxPiecesVente::CleDroits(type);
            SurOuvrirFiche(cle + QStringLiteral(".FICHE"), QString::number(idDoc), cle);
            return;
        }
    }
    if (type == QLatin1String("INVENT"))
        Informer(TraduirePhrase("Ce mouvement est l'écart d'un inventaire : il se lit dans l'inventaire qui l'a produit."));
    else if (!type.isEmpty())
        Informer(Format(Traduire("Ce mouvement vient d'un document (%s) : c'est le document qui se modifie ou s'annule."), {type}));
    else
        Informer(TraduirePhrase("Ce mouvement ne vient d'aucun document."));
}

QStringList TxVueMouvements::FichesMontrees() { return TxVueFichier::FichesMontrees() << CleFicheStock; }

// A stock document saved here: its newest movement, the first of its rows
// in the list's order, becomes current (none while it is a draft).
QString TxVueMouvements::CleDeLigneCreee(const QString& cleFiche, const QString& cleEnreg)
{
    // Keys saved by other forms already fit the list and pass through unchanged.
    if (cleFiche.compare(CleFicheStock, Qt::CaseInsensitive) != 0)
        return cleEnreg;
    bool ok = false;
    const qint64 id = cleEnreg.toLongLong(&ok);
    // A key that is not a positive number, such as "CORRIGER:12", designates no row.
    if (!ok || id <= 0)
        return {};
    const int mvt = Connexion().ScalaireEntier(
        QStringLiteral("SELECT MAX(M.ID_MOUVEMENT) FROM MOUVEMENTS_STOCK M "
                       "JOIN PIECES_STOCK P ON P.ID_PIECE = M.ID_DOC_SOURCE AND P.TYPE_PIECE = M.TYPE_DOC_SOURCE "
                       "WHERE P.ID_PIECE = ?"),
        {id}, 0);
    return mvt > 0 ? QString::number(mvt) : QString();
}

// Returns true once an action is dealt with, even if a missing right or selection stopped it, and
// leaves the keys it does not know to the base class.
bool TxVueMouvements::ExecuterAction(const QString& cle)
{
    if (cle == QLatin1String("ACTUALISER")) {
        // Asking for a refresh is an explicit wish to read, so it lifts the wait; otherwise
        // Rafraichir would only empty the list.
        FAttendre = false;
        return TxVueFichier::ExecuterAction(cle);
    }
    if (cle == QLatin1String("PIECE_NOUVELLE")) {
        if (SurOuvrirFiche && ExigerDroit(CleEcran, dCreer))
            SurOuvrirFiche(CleFicheStock, QString(), CleEcran);
        return true;
    }
    if (cle == QLatin1String("PIECE_OUVRIR")) {
        if (MouvementCourant() <= 0)
            Informer(TraduirePhrase("Choisissez d'abord un mouvement."));
        else
            OuvrirSansFiche(Grille()->LigneCourante());
        return true;
    }
    if (cle == QLatin1String("MVT_CORRIGER")) {
        Corriger();
        return true;
    }
    if (cle == QLatin1String("MVT_ANNULER")) {
        AnnulerDocument();
        return true;
    }
    return TxVueFichier::ExecuterAction(cle);
}

void TxVueMouvements::Corriger()
{
    const int64_t id = MouvementCourant();
    if (id <= 0) {
        Informer(TraduirePhrase("Choisissez d'abord un mouvement."));
        return;
    }
    // The state is read again from the database because the row on screen may be older than a
    // cancellation made elsewhere.
    const QString etat = Connexion().ScalaireChaine(
        QStringLiteral("SELECT ETAT FROM MOUVEMENTS_STOCK WHERE ID_MOUVEMENT = ?"), {qint64(id)}, QString());
    if (Rogner(etat) != QLatin1String("VALIDE")) {
        Informer(TraduirePhrase("Ce mouvement est annulé : il ne se corrige plus."));
        return;
    }
    QString type;
    int64_t idDoc = 0;
    TxStocks::SourceDuMouvement(id, type, idDoc);
    if (TxPiecesStock::EstTypeManuel(type) && idDoc > 0) {
        const QString etatDoc = Connexion().ScalaireChaine(
            QStringLiteral("SELECT ETAT FROM PIECES_STOCK WHERE ID_PIECE = ?"), {qint64(idDoc)}, QString());
        // The document's state is checked as well as the movement's, since the form opened next
        // works on the whole document.
        if (Rogner(etatDoc) != QLatin1String("VALIDE")) {
            Informer(TraduirePhrase("Ce document est annulé : il ne se corrige plus."));
            return;
        }
        // Correcting needs both the right to delete and the right to create, and the second is
        // asked for only when the first is granted. Document 42 is opened under the key
        // "CORRIGER:42" rather than "42", which sets a correction apart from a plain opening.
        if (ExigerDroit(CleEcran, dSupprimer) && ExigerDroit(CleEcran, dCreer) && SurOuvrirFiche)
            SurOuvrirFiche(CleFicheStock, QStringLiteral("CORRIGER:") + QString::number(idDoc), CleEcran);
        return;
    }
    if (type == QLatin1String("BONFAB"))
        Informer(TraduirePhrase("Ce mouvement vient d'une fabrication : elle se corrige depuis sa fiche, en l'annulant puis en la "
                   "refaisant."));
    else if (type == QLatin1String("INVENT"))
        Informer(TraduirePhrase("Ce mouvement est l'écart d'un inventaire : il se corrige dans l'inventaire qui l'a produit."));
    else if (!type.isEmpty())
        Informer(Format(Traduire("Ce mouvement vient d'un document (%s) : c'est le document qui se corrige."), {type}));
    else
        Informer(TraduirePhrase("Ce mouvement ne vient d'aucun document : il s'annule, il ne se corrige pas."));
}

// Cancels the whole document behind the current movement. The right, the movement, the kind of
// document and its state are checked in turn before the user is asked to confirm, and nothing is
// changed until then.
void TxVueMouvements::AnnulerDocument()
{
    const int64_t id = MouvementCourant();
    if (id <= 0) {
        Informer(TraduirePhrase("Choisissez d'abord un mouvement."));
        return;
    }
    if (!ExigerDroit(CleEcran, dSupprimer))
        return;
    TxPieceDuMouvement piece;
    // The row is on screen but its movement can no longer be found, so the list is out of date and
    // is read again.
    if (!TxStocks::PieceDuMouvement(id, piece)) {
        Alerter(TraduirePhrase("Ce mouvement est introuvable : la liste va se relire."));
        Rafraichir();
        return;
    }
    // A movement whose document cannot be cancelled from here only gets an explanation, worded by
    // whether it has a source document at all.
    if (!piece.Annulable()) {
        if (!piece.TypeDoc.isEmpty())
            Informer(Format(Traduire("Ce mouvement vient d'un document (%s) : c'est le document qui se modifie ou s'annule."),
                            {piece.TypeDoc}));
        else
            Informer(TraduirePhrase("Ce mouvement ne vient d'aucun document : il ne s'annule pas d'ici."));
        return;
    }
    if (Rogner(piece.Etat) != QLatin1String("VALIDE")) {
        Informer(Format(Traduire("Le document %s est déjà annulé."), {piece.Numero}));
        return;
    }
    const bool fabrication = piece.TypeDoc == QLatin1String("BONFAB");
    // With fewer than two valid lines the question speaks of the document only; with 3 it warns
    // that all 3 lines go, since the user may have meant just the selected one.
    QString question =
        piece.NbLignesValides < 2
            ? Format(Traduire("Annuler le document %s ? Ses mouvements passent à l'état annulé et le stock est recalculé. Rien "
                       "n'est effacé, et le numéro %s ne resservira pas."),
                     {piece.Numero, piece.Numero})
            : Format(Traduire("Annuler le document %s entier ? Ses %d lignes passent à l'état annulé et le stock est recalculé. "
                       "Rien n'est effacé, et le numéro %s ne resservira pas."),
                     {piece.Numero, piece.NbLignesValides, piece.Numero});
    // Corriger is suggested only where it applies: it turns manufacturing documents away.
    if (piece.NbLignesValides >= 2 && !fabrication)
        question += QStringLiteral("\n\n") + Traduire("Pour ne retirer qu'une ligne, utilisez plutôt « Corriger ».");
    if (fabrication) {
        // Manufacturing has its own screen and rights, so the right to delete there is needed on
        // top of the one for movements, and is asked for before the confirmation.
        if (!ExigerDroit(QStringLiteral("STOCKS.FABRICATIONS"), dSupprimer))
            return;
        question += QStringLiteral("\n\n") + Traduire("L'ordre dont il vient, s'il en vient, redevient valide.");
    }
    if (!Confirmer(TxPhrase::DuProgramme(question), QString(), TxGenreBouton::gbDanger))
        return;
    try {
        if (fabrication)
            TxFabrication::Annuler(piece.IdPiece, QStringLiteral("Annule depuis la liste des mouvements"));
        else
            TxPiecesStock::Annuler(piece.IdPiece, QStringLiteral("Annule depuis la liste des mouvements"));
    } catch (const std::exception& e) {
        // A failed cancellation is reported with the document's number, and the list is left as it
        // was.
        MontrerException(e, {}, EchecDe(Traduire("L'annulation"), TxObjet::Le(Format(Traduire("document %s"), {piece.Numero}))));
        return;
    }
    // Read again because the cancellation affects every movement of the document and the
    // recalculated stock, not just the current row.
    Rafraichir();
}

} // namespace zov
