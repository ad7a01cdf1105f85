/*
 * Edits one stock document (entry, exit or transfer between depots) from typing to validation,
 * then shows it frozen, to be corrected or cancelled. The document in memory, FPiece, holds the
 * lines; the grid asks for cells and hands typed text back through callbacks, with FCles giving
 * the key of each displayed column. Charger fills FPiece from the form's key, and for a correction
 * also keeps the corrected document in FAncienne, so that stocks and lots are worked out as if it
 * had been undone. FEnPose is raised while code fills the lists, so that the selection handlers
 * ignore those changes. On saving, Valider checks the lines, then Ecrire drops the blank ones and
 * hands a copy of FPiece to the data layer.
 */
#include "screens/21-stock/FichePieceStock.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Preferences.h"
#include "data/catalogue/Articles.h"
#include "data/catalogue/Depots.h"
#include "data/catalogue/Gammes.h"
#include "data/catalogue/Inventaires.h"
#include "data/catalogue/RecherchesStock.h"
#include "data/catalogue/Stocks.h"
#include "data/reference/ListesChoix.h"
#include "screens/21-stock/Lots.h"
#include "screens/21-stock/ReglesStock.h"
#include "data/lists/Dispositions.h"
#include "ui/editor/Editeur.h"
#include "ui/forms/Choix.h"
#include "ui/forms/Colonnes.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"

#include <QElapsedTimer>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

namespace zov {

namespace {

// Ignores case; b must be plain Latin-1 text, as the document type codes are.
bool Est(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// The transfer must stay last: RemplirTypes leaves it out with removeLast(), not by looking for
// its code.
const QVector<TxCodeLibelle>& TousLesTypes()
{
    static const QVector<TxCodeLibelle> t = {{QStringLiteral("ENTSTK"), Traduire("Entrée de stock")},
                                             {QStringLiteral("SORSTK"), Traduire("Sortie de stock")},
                                             {QStringLiteral("TRFDEP"), Traduire("Transfert entre dépôts")}};
    return t;
}

QString Quantite(double q) { return FormaterAuPlus(q, 3); }

} // namespace

// Wires the grid to the line methods and the buttons to their actions; no document is read here,
// that is Charger's work. The callbacks capture this, so they reach whatever FPiece holds when
// they run.
TxVueFichePieceStock::TxVueFichePieceStock(QWidget* parent) : TxVueFiche(parent)
{
    SetTitre(Traduire("Document de stock"));
    QWidget* contenu = nullptr;
    FPageGeneral = PageDefilee(this, 930, 570, Qt::ScrollBarAlwaysOff, contenu);

    auto liste = [contenu](const char* nom, const char* titre, int x, int y, int l) {
        auto* ls = xPlacer(new TZov_ListeDeroulante, contenu, x, y, l, 72);
        ls->setObjectName(QString::fromLatin1(nom));
        ls->SetTitre(Traduire(titre));
        ls->SetAvecVide(false);
        return ls;
    };
    FLsType = liste("Type", "Type de document", 20, 12, 200);
    FDtDate = xPlacer(new TZov_Date, contenu, 240, 12, 210, 72);
    FDtDate->setObjectName(QStringLiteral("Date"));
    FDtDate->SetTitre(Traduire("Date"));
    FDtDate->SetMessage(Traduire("Jamais avant le dernier mouvement"));
    FLsDepot = liste("Depot", "Dépôt", 470, 12, 210);
    FLsDepotDest = liste("DepotDest", "Vers le dépôt", 700, 12, 210);
    FLsMotif = liste("Motif", "Motif", 20, 100, 300);
    FChDescription = xPlacer(new TZov_Champ, contenu, 340, 100, 570, 72);
    FChDescription->setObjectName(QStringLiteral("Description"));
    FChDescription->SetTitre(Traduire("Description"));
    FChDescription->SetLongueurMax(50);
    FEtiEtat = xPlacer(new TZov_Etiquette, contenu, 20, 184, 890, 24);
    FEtiEtat->setObjectName(QStringLiteral("Etat"));
    FEtiEtat->SetRole(TxRoleTexte::rtFaible);
    FTabLignes = xPlacer(new TZov_Tableau, contenu, 20, 212, 890, 250);
    FTabLignes->setObjectName(QStringLiteral("Lignes"));
    FTabLignes->SetLignesLibres(true);
    FTabLignes->SetEntreeAvance(true);
    FTabLignes->SetMessageVide(Traduire("Tapez un code article dans la première colonne."));
    FTabLignes->OnLireCellule = [this](QObject*, int r, int c) { return LireCellule(r, c); };
    FTabLignes->OnEcrireCellule = [this](QObject*, int r, int c, const QString& v, QString& m) {
        return EcrireCellule(r, c, v, m);
    };
    FTabLignes->OnNouvelleLigne = [this](QObject*) {
        // The grid learns whether a line was really added by comparing sizes: AssurerLigneVide
        // appends only when the last line is filled. With 3 lines, the last filled, the size goes
        // to 4 and the answer is true; with the last one blank it stays 3 and the answer is false.
        const auto avant = FPiece.Lignes.size();
        AssurerLigneVide();
        return FPiece.Lignes.size() > avant;
    };
    FTabLignes->OnLigneVide = [this](QObject*, int r) { return LigneVide(r); };
    FTabLignes->OnLigneChangee = [this](QObject*, int) { MajBoutonsLignes(); };
    FTabLignes->OnClicDroit = [this](QObject*, int, int, int) { ChoisirColonnesSaisie(); };
    FTabLignes->OnProposer = [this](QObject*, int, int c, const QString& texte) { return Proposer(c, texte); };
    // Columns are recognised by key at the moment of the search, because the user chooses which
    // ones are shown and an index noted earlier could mean another column.
    FTabLignes->OnRecherche = [this](QObject*, int r, int c, const QString& texte) {
        if (c == ColonneDe(QStringLiteral("ARTICLE")))
            ChercherArticle(r, texte);
        else if (c == ColonneDe(QStringLiteral("FOURN")))
            ChercherFournisseur(r, texte);
    };
    FBtAjouter = AjouterBouton(contenu, Traduire("Ajouter un article"), 20, 472, 180, TxGenreBouton::gbSecondaire);
    FBtAjouter->setObjectName(QStringLiteral("Ajouter"));
    FBtAjouter->SetGlyphe(GlypheAjouter);
    FBtAjouter->OnClick = [this](QObject*) { AjouterArticle(); };
    FBtRetirer = AjouterBouton(contenu, Traduire("Retirer la ligne"), 212, 472, 150, TxGenreBouton::gbDiscret);
    FBtRetirer->setObjectName(QStringLiteral("Retirer"));
    FBtRetirer->SetGlyphe(GlypheSupprimer);
    FBtRetirer->OnClick = [this](QObject*) { RetirerLigne(); };
    FBtVentiler = AjouterBouton(contenu, Traduire("Lots et numéros..."), 374, 472, 190, TxGenreBouton::gbDiscret);
    FBtVentiler->setObjectName(QStringLiteral("Ventiler"));
    FBtVentiler->SetGlyphe(GlypheListe);
    FBtVentiler->OnClick = [this](QObject*) { Ventiler(FTabLignes->LigneCourante()); };
    FEtiAide = xPlacer(new TZov_Etiquette, contenu, 20, 516, 890, 60);
    FEtiAide->SetRole(TxRoleTexte::rtFaible);
    FEtiAide->SetMultiligne(true);
    FEtiAide->SetTexte(Traduire("Tapez le code article : la liste propose au fil de la frappe, la loupe (F4) cherche. Entrée "
                         "avance jusqu'à la ligne suivante ; flèche bas ou un clic sur une ligne vide en commence une. "
                         "Cliquez sur n'importe quelle ligne pour la modifier, Échap abandonne une frappe. Clic droit : "
                         "les colonnes. Enregistrer valide le document : ses lignes deviennent des mouvements, un par "
                         "lot ou par numéro de série, deux par ligne pour un transfert. Un document validé ne se modifie "
                         "plus : il s'annule, et ses mouvements restent dans l'historique."));

    Sections()->Ajouter(QStringLiteral("GENERAL"), Traduire("Général"), FPageGeneral, GlypheCalques);
    DefinirTailleNaturelle(940, 684);
    SurveillerControles(this);
    // Both handlers also run when code changes the selection, which is why every filling of these
    // two lists is framed by FEnPose.
    FLsType->OnSelection = [this](QObject*) { ChangerType(); };
    FLsDepot->OnSelection = [this](QObject*) { ChangerDepot(); };
}

// Answers the suggestions for a cell being typed, twelve at most, and only in the article and
// supplier columns. FTexteSansProposition remembers the last article text that found nothing:
// after "ZX" gave no result, "ZX1" returns at once without a query, while "ZY" or the shorter "Z"
// is searched again.
QVector<TxCodeLibelle> TxVueFichePieceStock::Proposer(int colonne, const QString& texte)
{
    const QString t = Rogner(texte);
    if (t.isEmpty() || colonne < 0 || colonne >= FCles.size())
        return {};
    if (FCles[colonne] == QLatin1String("FOURN"))
        return TxPiecesStock::ProposerFournisseurs(t, 12);
    if (FCles[colonne] != QLatin1String("ARTICLE"))
        return {};
    // A text that lengthens one that found nothing finds nothing either.
    if (!FTexteSansProposition.isEmpty() && t.startsWith(FTexteSansProposition, Qt::CaseInsensitive))
        return {};
    const QVector<TxCodeLibelle> r = TxPiecesStock::ProposerArticles(t, 12);
    // A search that finds something clears the memory; otherwise an old fruitless text would go on
    // blocking the texts that start with it.
    FTexteSansProposition = r.isEmpty() ? t : QString();
    return r;
}

// ----- Kinds and header ----------------------------------------------------------------------

QString TxVueFichePieceStock::LibelleType(const QString& code) const
{
    for (const TxCodeLibelle& t : TousLesTypes())
        if (t.Code.compare(code, Qt::CaseInsensitive) == 0)
            return t.Libelle;
    // An unknown code is shown as it stands rather than as a blank.
    return code;
}

// Needs FMultiDepot and FPiece already set, since both decide what the list offers.
void TxVueFichePieceStock::RemplirTypes()
{
    QVector<TxCodeLibelle> types = TousLesTypes();
    // With a single depot a transfer has no destination, so it is not offered; it stays in the
    // list when the document is itself a transfer, which could not be displayed otherwise.
    if (!FMultiDepot && !FPiece.EstTransfert())
        types.removeLast();
    FEnPose = true;
    FLsType->Definir(types);
    FLsType->ChoisirCode(FPiece.TypePiece);
    FEnPose = false;
}

// Adapts the header to the document type: arrival depot shown for a transfer only, motives limited
// to the document's direction. It ends with FEnPose lowered whatever it was before, so a caller
// that still has lists to fill must raise it again.
void TxVueFichePieceStock::AppliquerType()
{
    FEnPose = true;
    FLsDepotDest->setVisible(FPiece.EstTransfert());
    // Replacing the motives comes before choosing one, as the choice is made among the elements of
    // the new list. A transfer tries TRANSFERT first and takes the document's own motive when that
    // choice fails; the other types go straight to the document's motive.
    FLsMotif->Definir(TxMotifsMouvement::PourSens(FPiece.Sens()));
    if (!(FPiece.EstTransfert() && FLsMotif->ChoisirCode(QStringLiteral("TRANSFERT"))))
        FLsMotif->ChoisirCode(FPiece.Motif);
    if (FLsMotif->IndexElement() < 0)
        FLsMotif->ChoisirCode(FPiece.Motif);
    FEnPose = false;
}

// Reacts to the user's choice of a type on a document not yet validated. Articles, quantities and
// prices stay; the motive goes back to the default of the new type and the lot distribution is
// dropped.
void TxVueFichePieceStock::ChangerType()
{
    // Filling the list from code also lands here; without this test, loading a document would
    // reset its motive and its lots.
    if (FEnPose || FPiece.Existant)
        return;
    const QString code = FLsType->Valeur();
    if (code.isEmpty() || code.compare(FPiece.TypePiece, Qt::CaseInsensitive) == 0)
        return;
    FPiece.TypePiece = code;
    FPiece.Motif = Est(code, "ENTSTK")   ? QStringLiteral("ENTREE")
                   : Est(code, "SORSTK") ? QStringLiteral("SORTIE")
                                         : QStringLiteral("TRANSFERT");
    // Lots picked for an exit are taken from stock, those of an entry are received: a distribution
    // made for one direction has no meaning in the other.
    for (TxLignePiece& l : FPiece.Lignes)
        l.Ventilation.clear();
    // FPiece.TypePiece must be set before these calls: the motives, the columns and the right to
    // type a price are all derived from it.
    AppliquerType();
    DefinirColonnes();
    FTabLignes->Rafraichir();
    MajBoutonsLignes();
    MarquerModifiee();
}

// Reacts to a new source depot: everything that depends on the depot is worked out again, namely
// the arrival list, the lots taken and the stock before movement.
void TxVueFichePieceStock::ChangerDepot()
{
    if (FEnPose || FPiece.Existant)
        return;
    const int32_t id = FLsDepot->DonneeCourante();
    // Choosing the same depot again changes nothing, so the lots already distributed are kept.
    if (id <= 0 || id == FPiece.IdDepot)
        return;
    FPiece.IdDepot = id;
    FPiece.CodeDepot = FLsDepot->Valeur();
    // The arrival chosen so far is passed on to be selected again in the rebuilt list. In a
    // transfer from depot 1 to depot 2 whose source becomes 2, depot 2 leaves the list and another
    // arrival must be picked, which Valider demands.
    RemplirDepotsArrivee(FLsDepotDest->DonneeCourante());
    // With a negative Sens() the distributed lots were those of the previous depot. An entry
    // creates its own, which do not depend on the depot's stock.
    if (FPiece.Sens() < 0)
        for (TxLignePiece& l : FPiece.Lignes)
            l.Ventilation.clear();
    // CalculerStockAvant reads FPiece.IdDepot, so this can only come after the depot has been
    // changed.
    RecalculerStocks();
    FTabLignes->Rafraichir();
    MarquerModifiee();
}

// A transfer goes to another depot: the source is not offered, and without
// another one the list says where it is made.
void TxVueFichePieceStock::RemplirDepotsArrivee(int32_t choisi)
{
    QVector<TxCodeLibelle> autres;
    for (const TxCodeLibelle& d : std::as_const(FDepots))
        if (d.Donnee != FPiece.IdDepot)
            autres << d;
    // The former value is put back rather than false: Charger calls this with the flag already
    // raised and goes on filling controls afterwards.
    const bool avant = FEnPose;
    FEnPose = true;
    FLsDepotDest->Definir(autres);
    FLsDepotDest->ChoisirDonnee(choisi);
    FEnPose = avant;
}

// ----- Loading -------------------------------------------------------------------------------

bool TxVueFichePieceStock::EstNouvelle(const QString& cle)
{
    // Answers from the key alone, without loading a document and without reading the multi-depot
    // preference.
    return LireCleFicheStock(cle, true).Nouvelle;
}

// Loads a document or prepares a new one, and can run again on an open form, as SupprimerFiche
// does through Ouvrir. The order counts: the depots and the preference first, then FPiece, then
// the controls that show it, then the columns, which depend on its type and state, and the lines
// last.
void TxVueFichePieceStock::Charger(const QString& cle)
{
    FDepots = TxDepots::Actifs();
    FEnPose = true;
    FLsDepot->Definir(FDepots);
    FLsDepotDest->SetTexteVide(TxReferences::TexteListeVide(QStringLiteral("depots")));
    FEnPose = false;
    FMultiDepot = TxPreferences::MultiDepot();
    // Emptied on each load: a corrected document left from a previous one would distort the stocks
    // and the lots offered for this one.
    FAncienne.Vider();
    FPiece.Vider();
    const TxCleFicheStock k = LireCleFicheStock(cle, FMultiDepot);
    // Three cases: a correction works on a new document prepared from the old one, whose original
    // is read into FAncienne; an identifier alone opens the document as stored; otherwise a blank
    // document of the requested type is started.
    if (k.IdCorrige > 0) {
        FPiece = TxPiecesStock::PreparerCorrection(k.IdCorrige);
        FAncienne = TxPiecesStock::Lire(k.IdCorrige);
    } else if (k.IdPiece > 0) {
        FPiece = TxPiecesStock::Lire(k.IdPiece);
    } else {
        FPiece = TxPiecesStock::Nouvelle(k.TypePiece);
    }
    RemplirTypes();
    FEnPose = true;
    FDtDate->SetValeur(FPiece.DatePiece.SansHeure());
    FLsDepot->ChoisirDonnee(FPiece.IdDepot);
    // Excludes FPiece.IdDepot from the arrivals, so FPiece must hold its source depot by now.
    RemplirDepotsArrivee(FPiece.IdDepotDestination);
    FChDescription->SetTexte(FPiece.Description);
    FEnPose = false;
    AppliquerType();
    DefinirColonnes();
    // Drops a cell edit left open, which would otherwise be written into a line of the document
    // just loaded.
    FTabLignes->AbandonnerSaisie();
    Figer(FPiece.Existant);
    // A validated document shows the stock recorded with each line; only one in preparation needs
    // today's stock.
    if (!FPiece.Existant)
        RecalculerStocks();
    // Also gives the grid its number of rows, so it is needed for a validated document too, to
    // which it adds no line.
    AssurerLigneVide();
    FTabLignes->Rafraichir();
    AfficherEtat();
    MajBoutonsLignes();
}

// Locks or frees the whole page, then settles the header lists one by one. These individual
// settings come last so that they prevail over the general one.
void TxVueFichePieceStock::Figer(bool fige)
{
    if (fige)
        FigerControles(FPageGeneral->widget());
    else
        DefigerControles(FPageGeneral->widget());
    FTabLignes->SetLectureSeule(fige);
    const bool nouvelle = !FPiece.Existant;
    // The type of a correction is fixed: it takes the place of a document of that same type.
    FLsType->setEnabled(nouvelle && FPiece.IdPieceCorrigee == 0);
    FLsDepot->setEnabled(nouvelle && FMultiDepot);
    FLsDepotDest->setEnabled(nouvelle);
    FLsMotif->setEnabled(nouvelle);
}

void TxVueFichePieceStock::AfficherEtat()
{
    QString texte;
    // Tested before Existant, since a cancelled document exists too and would otherwise be
    // announced as validated. The correction in preparation comes after both, as it is not yet
    // stored.
    if (FPiece.Etat == QLatin1String("ANNULE")) {
        texte = FPiece.NumeroCorrection.isEmpty()
                    ? Format(Traduire("Document %s annulé : ses mouvements restent dans l'historique."), {FPiece.Numero})
                    : Format(Traduire("Document %s annulé, corrigé par le document %s. Ses mouvements restent dans "
                               "l'historique."),
                             {FPiece.Numero, FPiece.NumeroCorrection});
    } else if (FPiece.Existant) {
        texte = FPiece.NumeroOrigine.isEmpty()
                    ? Format(Traduire("Document %s validé : il ne se modifie plus ; il se corrige ou s'annule."), {FPiece.Numero})
                    : Format(Traduire("Document %s validé, correction du document %s."), {FPiece.Numero, FPiece.NumeroOrigine});
    } else if (FPiece.IdPieceCorrigee > 0) {
        texte = Format(Traduire("Correction du document %s : l'enregistrer annule le document %s et valide celui-ci à sa place."),
                       {FPiece.NumeroCorrige, FPiece.NumeroCorrige});
    } else {
        texte = Traduire("Document en préparation : rien n'est écrit avant « Enregistrer ».");
    }
    FEtiEtat->SetTexte(texte);
}

// ----- Lines ---------------------------------------------------------------------------------

QVector<TxColonneTableau> TxVueFichePieceStock::Catalogue() const
{
    // Lists every column this document can have, before the user's choice. The price can be typed
    // on an entry only; on an exit or a transfer its cell is read-only.
    const bool entree = FPiece.Sens() > 0 && !FPiece.EstTransfert();
    QVector<TxColonneTableau> cols;
    // The reference returned points into cols and lasts only until the next call, as appending may
    // move the elements. Finish setting up one column before adding the next.
    auto ajouter = [&](const char* cle, const char* titre, int largeur, TxTypeCellule type) -> TxColonneTableau& {
        cols << ColonneTableau(QString::fromLatin1(cle), Traduire(titre), largeur, type);
        return cols.last();
    };
    TxColonneTableau& article = ajouter("ARTICLE", "Code article", 150, ceTexte);
    article.Majuscules = true;
    article.Recherche = true;
    article.Fixe = true;
    article.Indice = Traduire("Code ou recherche…");
    ajouter("LIBELLE", "Désignation", 240, ceFige).Fixe = true;
    TxColonneTableau& q = ajouter("QTE", "Quantité", 90, ceNombre);
    q.Fixe = true;
    q.Decimales = 4;
    q.Droite = true;
    ajouter("GAMME", "Gamme", 110, ceFige);
    ajouter("UNITE", "U.", 56, ceFige);
    TxColonneTableau& p = ajouter("PRIX", "Prix unitaire", 96, entree ? ceNombre : ceFige);
    p.Decimales = 4;
    p.Droite = true;
    ajouter("TOTAL", "Total", 96, ceFige).Droite = true;
    TxColonneTableau& fourn = ajouter("FOURN", "Code fournisseur", 130, ceTexte);
    fourn.Majuscules = true;
    ajouter("VENTIL", "Lots / n°", 100, ceFige);
    // Cost and state exist only once the document is validated, so the catalogue differs from one
    // document to another and a saved choice of columns may name some that are absent here.
    if (FPiece.Existant)
        ajouter("COUT", "Coût rendu", 90, ceFige).Droite = true;
    ajouter("APRES", "Stock après", 120, ceFige).Droite = true;
    if (FPiece.Existant)
        ajouter("ETAT", "État", 80, ceFige);
    return cols;
}

// Gives the grid the columns the user saved, or the whole catalogue when nothing was saved. It
// must run again whenever the type or the state of the document changes what Catalogue returns.
void TxVueFichePieceStock::DefinirColonnes()
{
    const QVector<TxColonneTableau> catalogue = Catalogue();
    QString texte;
    TxDispositions::ChargerTexte(CleColonnes(), texte);
    QStringList choix = SeparerColonnes(texte);
    if (choix.isEmpty())
        for (const TxColonneTableau& c : catalogue)
            choix << c.Cle;
    const QStringList montrees = AppliquerColonnes(catalogue, choix);
    QVector<TxColonneTableau> cols;
    // FCles is rebuilt together with cols and in the same order: FCles[c] is the key of grid
    // column c, and reading, writing, suggestions and searches all rely on it. A key the catalogue
    // does not have adds nothing to either list.
    FCles.clear();
    for (const QString& cle : montrees)
        for (const TxColonneTableau& c : catalogue)
            if (c.Cle == cle) {
                cols << c;
                FCles << c.Cle;
            }
    FTabLignes->DefinirColonnes(cols);
    FTabLignes->SetNbLignes(int(FPiece.Lignes.size()));
}

void TxVueFichePieceStock::ChoisirColonnesSaisie()
{
    // Works on a copy, so that giving up in the dialog leaves the displayed columns as they were.
    QStringList choix(FCles.begin(), FCles.end());
    if (!ChoisirColonnes(Traduire("Colonnes de la saisie"), Catalogue(), choix))
        return;
    // An open edit is tied to a column index, which may stand for another key once the columns
    // have changed.
    FTabLignes->AbandonnerSaisie();
    // Saved before DefinirColonnes, which reads the choice back from storage rather than receiving
    // it.
    TxDispositions::EnregistrerTexte(CleColonnes(), JoindreColonnes(choix));
    DefinirColonnes();
    FTabLignes->Rafraichir();
}

// An index outside the list counts as blank. Callers can therefore pass the grid's current line
// even when there is none, and may read FPiece.Lignes[i] once this has answered false.
bool TxVueFichePieceStock::LigneVide(int i) const
{
    return i < 0 || i >= FPiece.Lignes.size() || FPiece.Lignes[i].IdArticle <= 0;
}

// Keeps one blank line at the end of a document in preparation: two filled lines become three,
// while a list already ending with a blank one stays as it is. In all cases it aligns the grid's
// row count with FPiece, so call it after adding or removing lines.
void TxVueFichePieceStock::AssurerLigneVide()
{
    if (!FPiece.Existant && (FPiece.Lignes.isEmpty() || !LigneVide(int(FPiece.Lignes.size()) - 1)))
        FPiece.Lignes.append(TxLignePiece());
    FTabLignes->SetNbLignes(int(FPiece.Lignes.size()));
}

// Leaves the grid's row count as it was; the caller must set it afterwards, as Ecrire does on
// success and on failure alike.
void TxVueFichePieceStock::RetirerLignesVides()
{
    // Goes from the end, so that a removal does not shift the lines still to be examined.
    for (int i = int(FPiece.Lignes.size()) - 1; i >= 0; --i)
        if (LigneVide(i))
            FPiece.Lignes.removeAt(i);
}

// Finds the stock of the line's article in the source depot before this document, zero when the
// depot has none. For a correction, the effect of the old document is taken out: with 12 in stock
// after an exit of 5, Sens() being -1, the result is 12 - (-1 × 5) = 17; after an entry of 5 it is
// 12 - 5 = 7.
void TxVueFichePieceStock::CalculerStockAvant(TxLignePiece& l) const
{
    l.StockAvant = 0;
    if (l.IdArticle <= 0)
        return;
    for (const TxStockDepot& s : TxStocks::ParDepot(l.IdArticle))
        if (s.IdDepot == FPiece.IdDepot)
            l.StockAvant = s.Physique;
    // A correction gives back what the corrected document moved in this depot.
    if (FAncienne.Existant && FAncienne.IdDepot == FPiece.IdDepot)
        for (const TxLignePiece& a : FAncienne.Lignes)
            if (a.IdArticle == l.IdArticle && a.IdLigneGamme1 == l.IdLigneGamme1 && a.IdLigneGamme2 == l.IdLigneGamme2)
                l.StockAvant -= FAncienne.Sens() * a.QuantiteValide();
}

void TxVueFichePieceStock::RecalculerStocks()
{
    for (TxLignePiece& l : FPiece.Lignes)
        CalculerStockAvant(l);
}

// Replaces the line's distribution with one proposed from the depot's lots. It applies to
// lot-tracked articles that are not coming in; for an entry, a serial number or a zero quantity
// the existing distribution is left untouched.
void TxVueFichePieceStock::ProposerVentilation(TxLignePiece& l) const
{
    if (!l.SuiviLot() || FPiece.Sens() > 0 || l.Quantite <= 0)
        return;
    l.Ventilation = ProposerLots(TxStocks::LotsDuDepot(l.IdArticle, FPiece.IdDepot), l.Quantite);
}

// Gives the text of a cell from FPiece, with an empty text for a blank line, an index out of range
// or a column without value for this type.
QString TxVueFichePieceStock::LireCellule(int r, int c) const
{
    if (r < 0 || r >= FPiece.Lignes.size() || c < 0 || c >= FCles.size())
        return {};
    const TxLignePiece& l = FPiece.Lignes[r];
    const QString& cle = FCles[c];
    if (cle == QLatin1String("ARTICLE"))
        return l.CodeArticle;
    if (l.IdArticle <= 0)
        return {};
    if (cle == QLatin1String("LIBELLE"))
        return l.LibelleArticle;
    if (cle == QLatin1String("QTE"))
        return Quantite(l.Quantite);
    if (cle == QLatin1String("GAMME"))
        return l.LibelleGamme;
    if (cle == QLatin1String("UNITE"))
        return l.UniteStockage;
    // Price and total are shown on entries only; elsewhere the cell stays empty rather than
    // showing zero.
    if (cle == QLatin1String("PRIX"))
        return Est(FPiece.TypePiece, "ENTSTK") ? FormaterDecimales(l.PrixUnitaire, 4) : QString();
    if (cle == QLatin1String("COUT"))
        return FormaterDecimales(l.CoutUnitaire, 4);
    if (cle == QLatin1String("ETAT"))
        return l.Etat == QLatin1String("ANNULE") ? Traduire("Annulée") : Traduire("Validée");
    // A validated document shows the stock recorded at validation. Before that, the cell shows the
    // stock before and the projected one with an arrow between them, as in "12 → 7" for an exit of
    // 5.
    if (cle == QLatin1String("APRES"))
        return FPiece.Existant ? Quantite(l.StockApres)
                               : Quantite(l.StockAvant) + QStringLiteral(" → ") + Quantite(l.StockProjete(FPiece.Sens()));
    if (cle == QLatin1String("TOTAL"))
        return Est(FPiece.TypePiece, "ENTSTK") ? FormaterDecimales(l.Total(), 2) : QString();
    if (cle == QLatin1String("FOURN"))
        return l.CodeFournisseur;
    // Lists the distribution: serial numbers alone, as in "S1, S2", and lots with their quantity,
    // as in "L1 × 3, L2 × 2". A part without any number is left out.
    if (cle == QLatin1String("VENTIL")) {
        QStringList parts;
        for (const TxVentilation& v : l.Ventilation) {
            const QString n = !v.NumeroSerie.isEmpty() ? v.NumeroSerie : v.NumeroLot;
            if (!n.isEmpty())
                parts << (l.Serialise() ? n : n + QStringLiteral(" × ") + Quantite(v.Quantite));
        }
        // A tracked article with nothing to list asks to be distributed; an untracked one leaves
        // the cell empty.
        if (parts.isEmpty() && (l.SuiviLot() || l.Serialise()))
            return Traduire("à répartir");
        return parts.join(QStringLiteral(", "));
    }
    return {};
}

// Puts the article designated by a typed or scanned text on line r, replacing the whole line.
// Every refusal comes before the line is touched and returns false with a reason, so a failed
// attempt leaves the former article in place. An article with ranges may add several lines.
bool TxVueFichePieceStock::PoserArticle(int r, const QString& texte, QString& message)
{
    const QString code = Rogner(texte);
    TxLignePiece& l = FPiece.Lignes[r];
    // Clearing the cell of a filled line is refused, so an article never disappears by a
    // keystroke; on a blank line there is nothing to do.
    if (code.isEmpty()) {
        if (LigneVide(r))
            return true;
        message = Traduire("Retirez la ligne par « Retirer la ligne ».");
        return false;
    }
    // The text is tried as a code, then as a code in capitals, then as the bar code of a
    // combination, and last as the bar code of an article. The first match wins, so a code
    // prevails over an identical bar code.
    int32_t id = TxPiecesStock::ArticleParCode(code);
    if (id <= 0)
        id = TxPiecesStock::ArticleParCode(code.toUpper());
    int32_t g1 = 0, g2 = 0;
    // The bar code of a combination also gives its range lines g1 and g2; the line is then already
    // precise and the range dialog below is skipped.
    if (id <= 0)
        TxCombinaisonsArticle::ParCodeBarre(code, id, g1, g2);
    if (id <= 0)
        id = TxPiecesStock::ArticleParCodeBarre(code);
    if (id <= 0) {
        message = Format(Traduire("L'article %s n'existe pas."), {code});
        return false;
    }
    // The new line is built apart, since NouvelleLigne can throw: its message becomes the cell's
    // and FPiece is unchanged.
    TxLignePiece n;
    try {
        n = TxPiecesStock::NouvelleLigne(id, g1, g2);
    } catch (const EZov& e) {
        message = e.Message();
        return false;
    }
    // An article being counted must not move, or the count would no longer match the stock. A
    // transfer touches two depots, so both are checked.
    const auto enCours = [&](int32_t depot) { return depot > 0 && TxInventaires::ArticleEnCours(id, depot, 0); };
    if (enCours(FPiece.IdDepot) || (FPiece.EstTransfert() && enCours(FPiece.IdDepotDestination))) {
        message = Format(Traduire("%s est en cours d'inventaire dans ce dépôt : comptez-le ou libérez-le avant de le mouvementer."),
                         {n.CodeArticle});
        return false;
    }
    if (n.AGammes && n.IdLigneGamme1 <= 0) {
        // One line per combination the range dialog gives.
        QVector<TxQuantiteGamme> reponses;
        // Without a range dialog connected, or when it is closed without an answer, the line is
        // refused: an article with ranges cannot be entered without its combination.
        if (!SurSaisirQuantitesParGamme || !SurSaisirQuantitesParGamme(id, n.LibelleArticle, 3, {}, reponses)
            || reponses.isEmpty()) {
            message = Traduire("Article à gammes : sans combinaison choisie, la ligne ne se pose pas.");
            return false;
        }
        // All combinations are prepared in a separate list first; if one of them fails, none
        // reaches the document.
        QVector<TxLignePiece> lignes;
        try {
            for (const TxQuantiteGamme& q : reponses) {
                TxLignePiece x = TxPiecesStock::NouvelleLigne(id, q.Id1, q.Id2);
                x.Quantite = q.Quantite;
                if (FPiece.Sens() > 0 && !FPiece.EstTransfert())
                    x.PrixUnitaire = x.CoutPropose();
                CalculerStockAvant(x);
                lignes << x;
            }
        } catch (const EZov& e) {
            message = e.Message();
            return false;
        }
        FPiece.Lignes[r] = lignes.first();
        for (int i = 1; i < lignes.size(); ++i)
            FPiece.Lignes.insert(r + i, lignes[i]);
        AssurerLigneVide();
        FTabLignes->Rafraichir();
        MajBoutonsLignes();
        MarquerModifiee();
        return true;
    }
    // Changing the article of a line keeps its quantity: 5 stays 5. A line that was blank starts
    // at 1.
    n.Quantite = l.IdArticle > 0 && l.Quantite > 0 ? l.Quantite : 1;
    if (FPiece.Sens() > 0 && !FPiece.EstTransfert())
        n.PrixUnitaire = n.CoutPropose();
    CalculerStockAvant(n);
    // Comes after the quantity is set, since the proposal spreads that quantity over the lots.
    ProposerVentilation(n);
    // Everything else on the old line goes with it: supplier, price and lots belonged to the
    // former article.
    l = n;
    // The dialog is requested even when the proposed distribution is complete, so that the user
    // sees it; Ventiler does nothing for an untracked article. It opens once this call has
    // returned, when the grid has finished with the cell.
    VentilerPlusTard(r, true);
    AssurerLigneVide();
    FTabLignes->Rafraichir();
    MajBoutonsLignes();
    MarquerModifiee();
    return true;
}

// Takes a text typed in the grid. False refuses it and message says why; true accepts it, and
// message may then still carry a piece of information, as for the supplier.
bool TxVueFichePieceStock::EcrireCellule(int r, int c, const QString& valeur, QString& message)
{
    message.clear();
    if (FPiece.Existant || r < 0 || r >= FPiece.Lignes.size() || c < 0 || c >= FCles.size())
        return false;
    const QString& cle = FCles[c];
    if (cle == QLatin1String("ARTICLE")) {
        // Confirming the same code is accepted without rebuilding the line, which would lose its
        // price, supplier and lots.
        if (!LigneVide(r) && Rogner(valeur).compare(FPiece.Lignes[r].CodeArticle, Qt::CaseInsensitive) == 0)
            return true;
        return PoserArticle(r, valeur, message);
    }
    TxLignePiece& l = FPiece.Lignes[r];
    if (l.IdArticle <= 0) {
        message = Traduire("Tapez d'abord un code article.");
        return false;
    }
    if (cle == QLatin1String("QTE")) {
        double q = 0;
        if (!LireQuantite(valeur, q) || q <= 0) {
            message = Traduire("Tapez une quantité positive.");
            return false;
        }
        // The tolerance absorbs the rounding of floating-point numbers: 3.0000000001 passes as 3,
        // while 2.5 is refused.
        if (l.Serialise() && std::abs(q - std::round(q)) > 1e-9) {
            message = Traduire("Un article suivi par numéro de série se compte en unités entières.");
            return false;
        }
        l.Quantite = q;
        ProposerVentilation(l);
        // Asked after the automatic proposal, so the dialog opens only if the distribution still
        // fails its check, for instance serial numbers that no longer match the new quantity.
        VentilerPlusTard(r, false);
    } else if (cle == QLatin1String("FOURN")) {
        if (Rogner(valeur).compare(l.CodeFournisseur, Qt::CaseInsensitive) == 0)
            return true;
        if (!FixerFournisseur(r, valeur, message))
            return false;
        // Set although the value is accepted: it tells the user what the entry will do to the
        // article's suppliers.
        message = ExplicationFournisseur(r);
    } else if (cle == QLatin1String("PRIX") && Est(FPiece.TypePiece, "ENTSTK")) {
        Monnaie prix;
        QString t = valeur;
        // Makes a typed price readable: "1 234,50" becomes "1234.50". An empty text skips the
        // reading and gives a price of zero, which FixerFournisseur later treats as not typed.
        t.remove(u' ');
        t.replace(u',', u'.');
        if (!t.isEmpty() && (!Monnaie::Lire(t, prix) || prix < Monnaie())) {
            message = Traduire("Tapez un coût positif ou nul.");
            return false;
        }
        l.PrixUnitaire = prix;
    } else {
        // The remaining columns cannot be written, nor can the price outside an entry.
        return false;
    }
    FTabLignes->Rafraichir();
    MarquerModifiee();
    return true;
}

TxEtatFournisseur TxVueFichePieceStock::EtatFournisseur(int r) const
{
    TxEtatFournisseur e;
    if (r < 0 || r >= FPiece.Lignes.size())
        return e;
    const TxLignePiece& l = FPiece.Lignes[r];
    e.AFournisseurs = l.AvaitUnFournisseur;
    e.IdPrincipal = l.IdPrincipal;
    e.CodePrincipal = l.CodePrincipal;
    e.NomPrincipal = l.NomPrincipal;
    // The lines above with the same article attach their suppliers first.
    for (int i = 0; i < r; ++i) {
        const TxLignePiece& x = FPiece.Lignes[i];
        if (x.IdArticle != l.IdArticle || x.IdFournisseur <= 0)
            continue;
        // A supplier takes the main place if it is the first the article gets or if its line asks
        // for it; a later line can take that place again.
        if (!e.AFournisseurs || x.DevenirPrincipal) {
            e.IdPrincipal = x.IdFournisseur;
            e.CodePrincipal = x.CodeFournisseur;
            e.NomPrincipal = x.NomFournisseur;
        }
        e.AFournisseurs = true;
    }
    return e;
}

// Says in one sentence what validating the entry will do with the line's supplier, or nothing when
// no link changes: no supplier, or already the main one at that point. The cases go from the
// article's first supplier to the plain secondary link, and their order matters because each
// assumes the previous ones were ruled out.
QString TxVueFichePieceStock::ExplicationFournisseur(int r) const
{
    if (r < 0 || r >= FPiece.Lignes.size() || !Est(FPiece.TypePiece, "ENTSTK"))
        return {};
    const TxLignePiece& l = FPiece.Lignes[r];
    const TxEtatFournisseur e = EtatFournisseur(r);
    if (l.IdFournisseur <= 0 || l.IdFournisseur == e.IdPrincipal)
        return {};
    if (!e.AFournisseurs)
        return Format(Traduire("%s deviendra le fournisseur principal de %s."), {l.CodeFournisseur, l.CodeArticle});
    // Names the supplier being replaced, which may come from a line above and not from the article
    // itself.
    if (l.DevenirPrincipal && e.IdPrincipal > 0)
        return Format(Traduire("%s deviendra le fournisseur principal de %s, à la place de %s."),
                      {l.CodeFournisseur, l.CodeArticle, e.CodePrincipal});
    if (l.DevenirPrincipal)
        return Format(Traduire("%s deviendra le fournisseur principal de %s."), {l.CodeFournisseur, l.CodeArticle});
    if (l.FournisseurDejaLie)
        return Format(Traduire("%s est déjà un fournisseur secondaire de %s."), {l.CodeFournisseur, l.CodeArticle});
    return Format(Traduire("%s sera rattaché à %s comme fournisseur secondaire. La loupe (F4) permet d'en faire le principal."),
                  {l.CodeFournisseur, l.CodeArticle});
}

// Sets the supplier of line r, or removes it when the text is empty. An unknown code is refused
// before anything is changed on the line.
bool TxVueFichePieceStock::FixerFournisseur(int r, const QString& texte, QString& message)
{
    if (LigneVide(r)) {
        message = Traduire("Saisissez d'abord le code article.");
        return false;
    }
    TxLignePiece& l = FPiece.Lignes[r];
    // Must be read before the supplier fields change: it is compared at the end with the line's
    // price to tell a price that followed the proposal from one typed by hand. With a proposal of
    // 10, a price of 10 takes the new supplier's proposal, and a price of 12 stays.
    const Monnaie propose = l.CoutPropose();
    const QString code = Rogner(texte).toUpper();
    if (!code.isEmpty()) {
        QString nom;
        const int32_t id = TxPiecesStock::FournisseurParCode(code, nom);
        if (id <= 0) {
            message = Format(Traduire("Aucun fournisseur « %s ». Choisissez dans la liste, ou cliquez sur la loupe (F4)."), {code});
            return false;
        }
        // A wish to make the previous supplier the main one does not carry over to the new one.
        l.DevenirPrincipal = false;
        l.IdFournisseur = id;
        l.CodeFournisseur = code;
        l.NomFournisseur = nom;
        l.PrixFournisseur = TxPiecesStock::PrixFournisseur(l.IdArticle, id);
        l.FournisseurDejaLie = TxPiecesStock::FournisseurLie(l.IdArticle, id);
    } else {
        l.DevenirPrincipal = l.FournisseurDejaLie = false;
        l.IdFournisseur = 0;
        l.CodeFournisseur.clear();
        l.NomFournisseur.clear();
        l.PrixFournisseur = Monnaie();
    }
    // A price typed by hand stays; one that followed the proposal follows it.
    if (Est(FPiece.TypePiece, "ENTSTK") && (l.PrixUnitaire == Monnaie() || l.PrixUnitaire == propose))
        l.PrixUnitaire = l.CoutPropose();
    return true;
}

// Prepares the text and the tick box of the supplier search. An empty LibelleCase means that no
// box is offered: outside an entry no link is made, and an article without supplier takes the
// chosen one as main anyway.
TxOptionsChoix TxVueFichePieceStock::OptionsFournisseur(int r) const
{
    TxOptionsChoix o;
    if (!Est(FPiece.TypePiece, "ENTSTK")) {
        o.Indication = Traduire("Sur une sortie ou un transfert, le fournisseur de la ligne n'est pas rattaché à l'article : "
                         "c'est une information.");
        return o;
    }
    if (r < 0 || r >= FPiece.Lignes.size())
        return o;
    const TxLignePiece& l = FPiece.Lignes[r];
    const TxEtatFournisseur e = EtatFournisseur(r);
    if (!e.AFournisseurs) {
        o.Indication = Format(Traduire("%s n'a pas encore de fournisseur : celui que vous choisissez deviendra son fournisseur "
                                "principal."),
                              {l.CodeArticle});
        return o;
    }
    // Without a main supplier there is no name to show, so the text explains how to appoint one.
    if (e.IdPrincipal <= 0)
        o.Indication = Format(Traduire("%s a des fournisseurs, mais pas de principal. Celui que vous choisissez lui sera "
                                "rattaché ; cochez la case pour en faire le principal."),
                              {l.CodeArticle});
    else
        o.Indication = Format(Traduire("Fournisseur principal de %s : %s. Un autre fournisseur lui sera rattaché comme "
                                "fournisseur secondaire. Effacez la recherche pour voir tous les fournisseurs."),
                              {l.CodeArticle, Rogner(e.CodePrincipal + QStringLiteral(" - ") + e.NomPrincipal)});
    o.LibelleCase = Format(Traduire("En faire le fournisseur principal de %s"), {l.CodeArticle});
    o.CaseCochee = l.DevenirPrincipal;
    return o;
}

// Opens the supplier search on line r and applies the choice together with the tick box, which
// typing a code in the cell does not offer.
void TxVueFichePieceStock::ChercherFournisseur(int r, const QString& texte)
{
    if (FPiece.Existant || Consultation() || LigneVide(r))
        return;
    // The same filter :F is applied to the code and to the name; only active suppliers come up, a
    // missing ACTIF counting as active, and at most 200 of them.
    static const QString sql = QStringLiteral(
        "SELECT V.ID_TIERS, V.CODE, COALESCE(V.NOM, ''), COALESCE(V.VILLE, '')  FROM V_FOURNISSEURS V WHERE "
        "COALESCE(V.ACTIF, TRUE)   AND (UPPER(V.CODE) LIKE CAST(:F AS VARCHAR(250)) OR UPPER(V.NOM) LIKE CAST(:F AS "
        "VARCHAR(250))) ORDER BY V.CODE FETCH FIRST 200 ROWS ONLY");
    TxOptionsChoix o = OptionsFournisseur(r);
    o.SqlSelon = xSqlTiersSelon(sql, QStringLiteral("V"));
    o.TexteVide = TxReferences::TexteListeVide(QStringLiteral("fournisseurs"));
    const bool offerte = !o.LibelleCase.isEmpty();
    TxLigneChoix choisi;
    if (!xChoisirAvecOptions(Traduire("Fournisseur"), sql, {Traduire("Code"), Traduire("Nom"), Traduire("Ville")}, {140, 320, 160}, choisi,
                             Rogner(texte), o)
        || choisi.Id <= 0)
        return;
    // The dialog is modal: the line may have gone meanwhile.
    if (LigneVide(r))
        return;
    QString message;
    // Choosing the supplier already on the line skips FixerFournisseur, so its price is not
    // touched; the tick box is still applied below, which lets the user change only that.
    if (choisi.Code.compare(FPiece.Lignes[r].CodeFournisseur, Qt::CaseInsensitive) != 0
        && !FixerFournisseur(r, choisi.Code, message)) {
        FTabLignes->Dire(message, true);
        return;
    }
    TxLignePiece& l = FPiece.Lignes[r];
    // The wish is kept only if the box was really offered and ticked, and the supplier is not
    // already the article's main one. It is set after FixerFournisseur, which clears it.
    l.DevenirPrincipal = offerte && o.CaseCochee && l.IdFournisseur > 0 && l.IdFournisseur != l.IdPrincipal;
    FTabLignes->Dire(ExplicationFournisseur(r), false);
    FTabLignes->Rafraichir();
    MarquerModifiee();
    FTabLignes->AllerA(r, ColonneDe(QStringLiteral("FOURN")), false);
}

// Opens the article search on line r, then follows the same path as a typed code, so that the
// checks of PoserArticle apply to both.
void TxVueFichePieceStock::ChercherArticle(int r, const QString& texte)
{
    if (FPiece.Existant || Consultation() || r < 0 || r >= FPiece.Lignes.size() || !SurChoisirArticle)
        return;
    int32_t id = 0;
    if (!SurChoisirArticle(id, texte, FiltreArticles(), Traduire("Article à mouvementer")) || id <= 0)
        return;
    // The line may have disappeared while the dialog was open.
    if (r >= FPiece.Lignes.size())
        return;
    // Picking the article already on the line just moves on to the quantity. With a combination on
    // the line it is placed again, which lets the user choose another one.
    if (FPiece.Lignes[r].IdArticle != id || FPiece.Lignes[r].IdLigneGamme1 > 0) {
        // PoserArticle expects a code while the search gives an identifier, hence this reading.
        const QString code = Connexion().ScalaireChaine(
            QStringLiteral("SELECT TRIM(CODE) FROM ARTICLES WHERE ID_ARTICLE = ?"), {id}, QString());
        QString message;
        if (!PoserArticle(r, code, message)) {
            if (!message.isEmpty())
                Alerter(TxPhrase::DuProgramme(message));
            return;
        }
        FTabLignes->Dire(QString(), false);
    }
    FTabLignes->AllerA(r, ColonneDe(QStringLiteral("QTE")), false);
}

// Condition for articles that can be moved: managed in stock, neither a service nor a composed
// article, and a nomenclature only if it is made in advance. A missing value counts as false. It
// expects the table under the alias A, and AjouterArticle repeats the same conditions in its
// query, so the two must change together.
QString TxVueFichePieceStock::FiltreArticles()
{
    return QStringLiteral("COALESCE(A.GESTION_STOCK, FALSE) AND A.TYPE_ARTICLE NOT IN ('PRESTATION', 'COMPOSE') AND "
                          "NOT (A.TYPE_ARTICLE = 'NOMENCLATURE' AND NOT COALESCE(A.FABRICATION_PREALABLE, FALSE))");
}

// Adds the chosen article at the end of the document, wherever the current line is, again through
// PoserArticle.
void TxVueFichePieceStock::AjouterArticle()
{
    if (FPiece.Existant || Consultation())
        return;
    static const QString sql = QStringLiteral(
        "SELECT A.ID_ARTICLE, A.CODE, A.LIBELLE || CASE WHEN COALESCE(A.ACTIF, TRUE) THEN '' ELSE ' (inactif)' END AS "
        "LIBELLE, A.TYPE_ARTICLE  FROM ARTICLES A WHERE COALESCE(A.GESTION_STOCK, FALSE)   AND A.TYPE_ARTICLE NOT IN "
        "('PRESTATION', 'COMPOSE')   AND NOT (A.TYPE_ARTICLE = 'NOMENCLATURE' AND NOT "
        "COALESCE(A.FABRICATION_PREALABLE, FALSE))   AND (UPPER(A.CODE) LIKE CAST(:F AS VARCHAR(250)) OR "
        "UPPER(A.LIBELLE) LIKE CAST(:F AS VARCHAR(250))) ORDER BY A.CODE FETCH FIRST 200 ROWS ONLY");
    TxLigneChoix choisi;
    if (!xChoisirParmiArticles(Traduire("Article à mouvementer"), sql, choisi, QString(), QStringLiteral("A"),
                               TxReferences::TexteListeVide(QStringLiteral("articles"))) || choisi.Id <= 0)
        return;
    // The query keeps inactive articles, marked "(inactif)" in the list, so using one requires an
    // explicit agreement.
    if (!TxArticles::EstActif(choisi.Id)
        && !Confirmer(Format(Traduire("L'article « %s » est inactif. L'utiliser quand même ?"), {choisi.Code}), {}, TxGenreBouton::gbPrimaire))
        return;
    FTabLignes->AbandonnerSaisie();
    // Guarantees that the last line is blank, which makes it the right place for the article
    // without overwriting another.
    AssurerLigneVide();
    const int r = int(FPiece.Lignes.size()) - 1;
    QString message;
    if (!PoserArticle(r, choisi.Code, message)) {
        if (!message.isEmpty())
            Alerter(TxPhrase::DuProgramme(message));
        return;
    }
    FTabLignes->AllerA(r, ColonneDe(QStringLiteral("QTE")), false);
    FTabLignes->setFocus();
}

void TxVueFichePieceStock::RetirerLigne()
{
    if (FPiece.Existant)
        return;
    // Abandoned first: once the line is removed, the open edit would be written to the line that
    // took its index.
    FTabLignes->AbandonnerSaisie();
    const int r = FTabLignes->LigneCourante();
    // The blank line at the end is not removable, and this also covers the absence of a current
    // line.
    if (LigneVide(r))
        return;
    FPiece.Lignes.removeAt(r);
    AssurerLigneVide();
    FTabLignes->Rafraichir();
    MajBoutonsLignes();
    MarquerModifiee();
}

// Opens the distribution of line r by lots or serial numbers and keeps the answer; giving up
// leaves the former distribution. Articles without tracking are ignored.
void TxVueFichePieceStock::Ventiler(int r)
{
    if (FPiece.Existant || LigneVide(r))
        return;
    TxLignePiece& l = FPiece.Lignes[r];
    if (!l.SuiviLot() && !l.Serialise())
        return;
    // A transfer takes from its source depot: both take the depot's own.
    const int32_t sens = FPiece.EstTransfert() ? -1 : FPiece.Sens();
    const TxModeLots mode = ModeLots(l, sens);
    QVector<TxLotEnStock> lots;
    QVector<TxSerieEnStock> series;
    // An exit chooses among the depot's lots, to which a correction adds back what the old
    // document took: a lot with 2 left, of which the corrected exit took 3, is offered with 5.
    if (mode == TxModeLots::mlLotsSortie) {
        lots = TxStocks::LotsDuDepot(l.IdArticle, FPiece.IdDepot);
        // A correction takes again what the corrected document took.
        if (FAncienne.Existant && FAncienne.IdDepot == FPiece.IdDepot && FAncienne.Sens() < 0)
            for (const TxLignePiece& a : FAncienne.Lignes) {
                if (a.IdArticle != l.IdArticle)
                    continue;
                for (const TxVentilation& v : a.Ventilation) {
                    if (v.Annulee || v.IdLot <= 0)
                        continue;
                    auto it = std::find_if(lots.begin(), lots.end(), [&](const TxLotEnStock& x) { return x.IdLot == v.IdLot; });
                    // A lot the old document used up may no longer be in the depot's list; it is
                    // put back here so that it can be chosen again.
                    if (it == lots.end()) {
                        TxLotEnStock x;
                        x.IdLot = v.IdLot;
                        x.NumeroLot = v.NumeroLot;
                        x.Peremption = v.Peremption;
                        lots << x;
                        // Appending can move the elements and invalidates the iterator, so it is
                        // taken again on the lot just added.
                        it = lots.end() - 1;
                    }
                    it->Restante += v.Quantite;
                }
            }
    }
    else if (mode == TxModeLots::mlSeriesSortie)
        series = TxStocks::SeriesDuDepot(l.IdArticle, FPiece.IdDepot);
    // Storage places are read only for what comes in, where the user says where the goods go.
    QVector<TxCodeLibelle> emplacements;
    if (mode == TxModeLots::mlLotsEntree || mode == TxModeLots::mlSeriesEntree)
        emplacements = TxEmplacements::DuDepot(FPiece.IdDepot);
    TxDialogueLots d(l, mode, lots, series, emplacements);
    QVector<TxVentilation> v;
    if (!d.Executer(v))
        return;
    FPiece.Lignes[r].Ventilation = v;
    FTabLignes->Rafraichir();
    MarquerModifiee();
}

// With toujours the dialog opens in any case, as after placing an article; without it, only when
// the distribution fails its check, as after a change of quantity.
void TxVueFichePieceStock::VentilerPlusTard(int r, bool toujours)
{
    if (LigneVide(r))
        return;
    const int32_t article = FPiece.Lignes[r].IdArticle;
    // Queued on the form: a form closed meanwhile opens nothing, and a line
    // that no longer holds that article neither.
    QMetaObject::invokeMethod(
        this,
        [this, r, article, toujours] {
            if (!LigneVide(r) && FPiece.Lignes[r].IdArticle == article
                && (toujours || !ControlerVentilation(FPiece.Lignes[r]).isEmpty()))
                Ventiler(r);
        },
        Qt::QueuedConnection);
}

// Call it after anything that changes the current line, its article or the state of the document,
// as the three buttons depend on them.
void TxVueFichePieceStock::MajBoutonsLignes()
{
    const bool libre = !FPiece.Existant && !Consultation();
    const int r = FTabLignes->LigneCourante();
    FBtAjouter->setEnabled(libre);
    FBtRetirer->setEnabled(libre && !LigneVide(r));
    // LigneVide must be tested before the line is read: the grid's current index may lie outside
    // the list.
    FBtVentiler->setEnabled(libre && !LigneVide(r)
                            && (FPiece.Lignes[r].SuiviLot() || FPiece.Lignes[r].Serialise()));
}

// ----- Saving, correcting, cancelling --------------------------------------------------------

bool TxVueFichePieceStock::Valider()
{
    // The cell still being typed is written first; otherwise the checks below would look at the
    // former value.
    if (!FTabLignes->ValiderSaisie())
        return false;
    bool uneLigne = false;
    for (int i = 0; i < FPiece.Lignes.size(); ++i) {
        if (LigneVide(i))
            continue;
        uneLigne = true;
        // The check stops at the first line whose distribution is wrong and takes the user there;
        // the blank lines are passed over, since Ecrire removes them.
        const QString m = ControlerVentilation(FPiece.Lignes[i]);
        if (!m.isEmpty()) {
            Alerter(TxPhrase::DuProgramme(m));
            FTabLignes->AllerA(i, 0, false);
            return false;
        }
    }
    if (!uneLigne) {
        Alerter(TraduirePhrase("Ajoutez au moins une ligne."));
        return false;
    }
    // The arrival list never holds the source depot.
    if (FPiece.EstTransfert() && FLsDepotDest->DonneeCourante() <= 0) {
        // The message depends on the cause: a list with nothing in it tells where depots are made,
        // a list with no choice asks for one.
        Alerter(TxPhrase::DuProgramme(FLsDepotDest->SansElement() ? TxReferences::TexteListeVide(QStringLiteral("depots"))
                                            : Traduire("Choisissez le dépôt d'arrivée.")));
        return false;
    }
    return true;
}

// Asks before a key press validates the document, because it cannot be changed afterwards. A
// document already validated or merely consulted goes through without a question.
bool TxVueFichePieceStock::ConfirmerEnregistrementParTouche()
{
    if (FPiece.Existant || Consultation())
        return true;
    return Confirmer(TraduirePhrase("Valider le document de stock ? Ses lignes deviennent des mouvements, et un document validé "
                              "ne se modifie plus : il se corrige ou s'annule."),
                     {}, TxGenreBouton::gbDanger);
}

// A document in preparation gets its own warning, since its lines exist only in this form until it
// is validated; the others follow the general behaviour.
int TxVueFichePieceStock::DemanderAvantFermeture(bool vide)
{
    if (FPiece.Existant || Consultation())
        return TxVueFiche::DemanderAvantFermeture(vide);
    return DemanderAvantFermetureNonValide(
        TxPhrase::DuProgramme(Traduire("Ce document de stock n'est pas validé : le fermer sans le valider perd ce qui est tapé.")), vide);
}

// Copies the header controls into FPiece, validates the document and freezes the form. On failure
// the exception goes on to the caller and the form stays editable.
QString TxVueFichePieceStock::Ecrire()
{
    FPiece.DatePiece = DateDuDocument(FDtDate->ValeurSaisie(), DateHeure::Maintenant());
    // Without a selection in the list, the depot the document already has is kept.
    FPiece.IdDepot = FLsDepot->DonneeCourante() > 0 ? FLsDepot->DonneeCourante() : FPiece.IdDepot;
    FPiece.CodeDepot = FLsDepot->Valeur();
    if (FPiece.EstTransfert()) {
        FPiece.IdDepotDestination = FLsDepotDest->DonneeCourante();
        FPiece.CodeDepotDestination = FLsDepotDest->Valeur();
    } else {
        // A destination may remain from a time when the document was a transfer; an entry or an
        // exit must not carry one.
        FPiece.IdDepotDestination = 0;
        FPiece.CodeDepotDestination.clear();
    }
    if (!FLsMotif->Valeur().isEmpty())
        FPiece.Motif = FLsMotif->Valeur();
    FPiece.Description = Rogner(FChDescription->Texte());
    // Whether typed costs become the articles' last purchase price, for entries only: SILENCIEUX,
    // the default, does it without asking, QUESTION asks, and any other setting means no.
    bool memoriser = false;
    if (Est(FPiece.TypePiece, "ENTSTK")) {
        const QString pref = TxPiecesStock::Preference(QStringLiteral("STOCK.MEMORISER_PA"), QStringLiteral("SILENCIEUX"))
                                 .toUpper();
        if (pref == QLatin1String("SILENCIEUX"))
            memoriser = true;
        else if (pref == QLatin1String("QUESTION"))
            memoriser = Confirmer(TraduirePhrase("Mémoriser les coûts saisis comme dernier prix d'achat des articles ?"), {}, TxGenreBouton::gbPrimaire);
    }
    RetirerLignesVides();
    // Validation works on a copy, so that a failure halfway leaves FPiece as the user typed it.
    TxPieceStock piece = FPiece;
    piece.CleEnregistrement = CleDEnregistrement();
    try {
        TxPiecesStock::Valider(piece, memoriser);
    } catch (const std::exception&) {
        // The blank lines were removed before the attempt; one is put back so that typing can
        // continue, and the grid's row count is aligned again.
        AssurerLigneVide();
        FTabLignes->Rafraichir();
        throw;
    }
    FPiece = piece;
    // The correction is done: from now on the old document must no longer weigh on the stocks or
    // the lots.
    FAncienne.Vider();
    Figer(true);
    // Needed because the blank lines are gone from FPiece while the grid still counts them.
    FTabLignes->SetNbLignes(int(FPiece.Lignes.size()));
    FTabLignes->Rafraichir();
    AfficherEtat();
    MajBoutonsLignes();
    return QString::number(FPiece.Id);
}

// Once the document is validated, leads on to a new one of the same type.
void TxVueFichePieceStock::ApresEnregistrement()
{
    TxVueFiche::ApresEnregistrement();
    if (!FPiece.Existant)
        return;
    // The tick makes each key new, so that the shell opens a fresh form
    // rather than bringing this one forward.
    static qint64 dernier = 0;
    QElapsedTimer horloge;
    horloge.start();
    // Makes the number strictly increasing, even for two validations in the same millisecond: with
    // 5000 already used and a clock at 5000, the result is 5001.
    dernier = std::max(dernier + 1, horloge.msecsSinceReference());
    SuiteApresValidation(QStringLiteral("TYPE:") + FPiece.TypePiece + u':' + QString::number(dernier));
}

bool TxVueFichePieceStock::BoutonAction(QString& libelle, int& glyphe, bool& actif)
{
    if (!FPiece.Existant || FPiece.Etat != QLatin1String("VALIDE"))
        return false;
    libelle = Traduire("Corriger");
    glyphe = GlypheModifier;
    // Correcting cancels one document and creates another, so both rights are required.
    actif = Autorise(Cle(), dSupprimer) && Autorise(Cle(), dCreer);
    return true;
}

void TxVueFichePieceStock::ExecuterAction()
{
    // Checks the state again, since the button's answer may date from before a cancellation.
    if (!FPiece.Existant || FPiece.Etat != QLatin1String("VALIDE") || !SurOuvrirFiche)
        return;
    if (!ExigerDroit(Cle(), dSupprimer) || !ExigerDroit(Cle(), dCreer))
        return;
    SurOuvrirFiche(Cle(), QStringLiteral("CORRIGER:") + QString::number(FPiece.Id), Cle());
}

// Cancels the document instead of deleting it. It returns false in every case, even after success:
// the document still exists and has just been reloaded in its cancelled state, so the form has
// nothing to remove.
bool TxVueFichePieceStock::SupprimerFiche()
{
    if (!FPiece.Existant || FPiece.Etat != QLatin1String("VALIDE")) {
        Informer(Format(Traduire("Le document %s est déjà annulé."), {FPiece.Numero}));
        return false;
    }
    // Counts only the lines still valid, to announce the right number. From two lines on, the
    // question also points to « Corriger », as cancelling affects the whole document.
    const int n = int(std::count_if(FPiece.Lignes.begin(), FPiece.Lignes.end(),
                                    [](const TxLignePiece& l) { return l.Etat == QLatin1String("VALIDE"); }));
    QString question =
        n < 2 ? Format(Traduire("Annuler le document %s ? Ses mouvements passent à l'état annulé et le stock est recalculé. Rien "
                         "n'est effacé, et le numéro %s ne resservira pas."),
                       {FPiece.Numero, FPiece.Numero})
              : Format(Traduire("Annuler le document %s entier ? Ses %d lignes passent à l'état annulé et le stock est "
                         "recalculé. Rien n'est effacé, et le numéro %s ne resservira pas."),
                       {FPiece.Numero, n, FPiece.Numero})
                    + QStringLiteral("\n\n") + Traduire("Pour ne retirer qu'une ligne, utilisez plutôt « Corriger ».");
    if (!Confirmer(TxPhrase::DuProgramme(question), QString(), TxGenreBouton::gbDanger))
        return false;
    TxPiecesStock::Annuler(FPiece.Id, QStringLiteral("Annule depuis la fiche du document"));
    // Reloading shows the state as stored, with the cancelled lines and without the correction
    // button.
    Ouvrir(QString::number(FPiece.Id));
    return false;
}

QString TxVueFichePieceStock::TitreOnglet()
{
    return FPiece.Numero.isEmpty() ? Traduire("Document de stock") : FPiece.Numero;
}

QString TxVueFichePieceStock::TitreFiche()
{
    return FPiece.Existant && !FPiece.Numero.isEmpty() ? FPiece.Numero : Traduire("Nouveau document de stock");
}

// Assembles the type, the depots and the state, leaving out what is missing, as in "Transfert
// entre dépôts · D1 → D2 · annulé".
QString TxVueFichePieceStock::SousTitreFiche()
{
    QString s = LibelleType(FPiece.TypePiece);
    if (!FPiece.CodeDepot.isEmpty())
        s += QStringLiteral(" · ") + FPiece.CodeDepot;
    if (FPiece.EstTransfert() && !FPiece.CodeDepotDestination.isEmpty())
        s += QStringLiteral(" → ") + FPiece.CodeDepotDestination;
    if (FPiece.Etat == QLatin1String("ANNULE"))
        s += QStringLiteral(" · ") + Traduire("annulé");
    return s;
}

TxObjet TxVueFichePieceStock::Designation() { return TxObjet::La(Traduire("fiche du document de stock")); }

TxObjet TxVueFichePieceStock::ObjetAbouti() { return TxObjet::Le(Traduire("document de stock")).Suivi(FPiece.Numero); }

// Names the document by its type while it is in preparation, whereas ObjetAbouti adds its number.
// The general name at the end serves for a type that is none of the three.
TxObjet TxVueFichePieceStock::ObjetEnAttente()
{
    if (Est(FPiece.TypePiece, "ENTSTK"))
        return TxObjet::L(Traduire("entrée en stock"), true);
    if (Est(FPiece.TypePiece, "SORSTK"))
        return TxObjet::La(Traduire("sortie de stock"));
    if (FPiece.EstTransfert())
        return TxObjet::Le(Traduire("transfert entre dépôts"));
    return TxObjet::Le(Traduire("document de stock"));
}

} // namespace zov
