/*
 * Drives the entry form of a stock inventory, from the choice of the depot to validation or
 * cancellation, with export and import of the count through a file. FInv holds the inventory as
 * last read or saved, and the grid keeps no data of its own: it asks LireCellule and EcrireCellule
 * by row and column. Actions on lines go straight to TxInventaires with the stored identifier, so
 * a new inventory is saved before its first line, and Relire then reloads FInv and redraws grid,
 * state text and buttons. The state held in FInv.Etat (PREPARATION, COMPTAGE, VALIDE, ANNULE)
 * decides what may be typed and which buttons are live.
 */
#include "screens/21-stock/FicheInventaire.h"
#include "core/Types.h"
#include "data/reference/ListesChoix.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/MessagesErreur.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Preferences.h"
#include "core/Session.h"
#include "data/catalogue/Articles.h"
#include "data/catalogue/Depots.h"
#include "data/lists/Dispositions.h"
#include "data/catalogue/ComptageInventaire.h"
#include "screens/21-stock/FicheFabrication.h"
#include "screens/21-stock/ImportComptage.h"
#include "screens/21-stock/ReglesStock.h"
#include "ui/forms/AttenteEnregistrement.h"
#include "ui/forms/Choix.h"
#include "ui/forms/Colonnes.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Sections.h"

#include "data/lists/Export.h"
#include "ui/lists/Fichier.h"

#include <QFileInfo>
#include <QScrollArea>

namespace zov {

namespace {

// Amounts get two decimals whatever the price preference says, unlike the PAMP column, which
// follows DecimalesPrix.
QString Montant(double v, const QString& devise) { return Rogner(FormaterDecimales(v, 2) + u' ' + devise); }

} // namespace

// Returns the path really to be written, which may differ from the one chosen, so the caller
// compares the two before overwriting anything. The formats are listed in the same order as the
// filters in ExporterComptage, because indexFiltre is interpreted together with that list.
QString FichierDuFormat(const QString& fichier, int indexFiltre, bool& csv)
{
    TxFormatExport format = feXlsx;
    const QString r = TxExportListe::FichierDuFormat(fichier, {feXlsx, feCsv}, indexFiltre, format);
    csv = format == feCsv;
    return r;
}

// Gives an empty text when there is no gap either way, and otherwise starts with a space. Callers
// can therefore append the result to a finished sentence without testing it.
QString ResumeEcarts(const TxInventaire& inv, const QString& devise)
{
    if (inv.NbEnPlus() == 0 && inv.NbEnMoins() == 0)
        return {};
    return u' ' + Format(Traduire("Écarts : %d en plus (%s), %d en moins (%s), net %s."),
                         {inv.NbEnPlus(), Montant(inv.ValeurEnPlus(), devise), inv.NbEnMoins(),
                          Montant(inv.ValeurEnMoins(), devise), Montant(inv.ValeurNette(), devise)});
}

// Only builds and wires the controls; no inventory is read here. The callbacks look at FInv when
// they are called, so they follow whatever Charger or Relire puts there later.
TxVueFicheInventaire::TxVueFicheInventaire(QWidget* parent) : TxVueFiche(parent)
{
    SetTitre(Traduire("Inventaire"));
    QWidget* contenu = nullptr;
    FPageGeneral = PageDefilee(this, 960, 610, Qt::ScrollBarAlwaysOff, contenu);

    FLsDepot = xPlacer(new TZov_ListeDeroulante, contenu, 20, 12, 230, 72);
    FLsDepot->setObjectName(QStringLiteral("Depot"));
    FLsDepot->SetTitre(Traduire("Dépôt"));
    FLsDepot->SetAvecVide(false);
    FLsDepot->SetMessage(Traduire("Ne change plus dès qu'une ligne est posée"));
    FDtDate = xPlacer(new TZov_Date, contenu, 270, 12, 150, 72);
    FDtDate->setObjectName(QStringLiteral("Date"));
    FDtDate->SetTitre(Traduire("Date"));
    FChDescription = xPlacer(new TZov_Champ, contenu, 440, 12, 500, 72);
    FChDescription->setObjectName(QStringLiteral("Description"));
    FChDescription->SetTitre(Traduire("Description"));
    FChDescription->SetLongueurMax(50);
    FEtiEtat = xPlacer(new TZov_Etiquette, contenu, 20, 96, 920, 40);
    FEtiEtat->setObjectName(QStringLiteral("Etat"));
    FEtiEtat->SetRole(TxRoleTexte::rtFaible);
    FEtiEtat->SetMultiligne(true);
    FTabLignes = xPlacer(new TZov_Tableau, contenu, 20, 142, 920, 300);
    FTabLignes->setObjectName(QStringLiteral("Lignes"));
    FTabLignes->SetLignesLibres(false);
    FTabLignes->SetEntreeAvance(true);
    FTabLignes->SetMessageVide(
        Traduire("Aucune ligne : ajoutez un article, une famille, tout le dépôt, ou importez un fichier de comptage."));
    // Cells are asked for by position. The row is an index into FInv.Lignes and the column an
    // index into FAffichees, so the row count given to the grid must be updated whenever the lines
    // change.
    FTabLignes->OnLireCellule = [this](QObject*, int r, int c) { return LireCellule(r, c); };
    FTabLignes->OnEcrireCellule = [this](QObject*, int r, int c, const QString& v, QString& m) {
        return EcrireCellule(r, c, v, m);
    };
    FTabLignes->OnCouleurLigne = [this](QObject*, int r, TColor& texte) {
        if (r < 0 || r >= FInv.Lignes.size())
            return;
        const TxLigneInventaire& l = FInv.Lignes[r];
        // An uncounted line has no gap to show, so it keeps its colour. The 1e-9 margin absorbs
        // the rounding of doubles: 0.1 + 0.2 against 0.3 differs by about 5e-17 and is not a gap.
        // The ECART column uses the same test, so a row is coloured exactly when it has a gap to
        // display.
        if (l.Compte && std::abs(l.Ecart()) > 1e-9)
            texte = Couleurs().Alerte;
    };
    // Removing a line and releasing an article need a current line, so their buttons are worked
    // out again at each move.
    FTabLignes->OnLigneChangee = [this](QObject*, int) { MajBoutons(); };
    FTabLignes->OnClicDroit = [this](QObject*, int, int, int) { ChoisirColonnesSaisie(); };

    // The button reference is used only during this call, while the action is captured by value
    // because it must survive until the click. The name goes untranslated into objectName; only
    // the caption passes through Traduire. A glyph of 0 leaves the button without one.
    auto bouton = [contenu](TZov_Bouton*& b, const char* nom, const char* texte, int x, int y, int l, TxGenreBouton genre,
                            int glyphe, std::function<void()> action) {
        b = AjouterBouton(contenu, Traduire(texte), x, y, l, genre);
        b->setObjectName(QString::fromLatin1(nom));
        if (glyphe)
            b->SetGlyphe(glyphe);
        b->OnClick = [action](QObject*) { action(); };
    };
    bouton(FBtArticle, "Article", "Ajouter un article", 20, 452, 180, TxGenreBouton::gbSecondaire, GlypheAjouter,
           [this] { AjouterArticle(); });
    bouton(FBtFamille, "Famille", "Ajouter une famille", 210, 452, 180, TxGenreBouton::gbDiscret, GlypheAjouter,
           [this] { AjouterFamille(); });
    bouton(FBtTout, "Tout", "Tout le dépôt", 400, 452, 150, TxGenreBouton::gbDiscret, GlypheAjouter, [this] { AjouterTout(); });
    bouton(FBtRetirer, "Retirer", "Retirer la ligne", 560, 452, 160, TxGenreBouton::gbDiscret, GlypheSupprimer,
           [this] { RetirerLigne(); });
    bouton(FBtLiberer, "Liberer", "Libérer l'article", 730, 452, 170, TxGenreBouton::gbDiscret, GlypheCadenas,
           [this] { LibererArticle(); });
    bouton(FBtComptage, "Comptage", "Passer au comptage", 20, 496, 170, TxGenreBouton::gbPrimaire, GlypheListe,
           [this] { PasserAuComptage(); });
    bouton(FBtValider, "Valider", "Valider l'inventaire", 200, 496, 170, TxGenreBouton::gbPrimaire, GlypheCoche,
           [this] { ValiderInventaire(); });
    bouton(FBtAnnuler, "Annuler", "Annuler l'inventaire", 380, 496, 165, TxGenreBouton::gbDanger, GlypheSupprimer,
           [this] { AnnulerInventaire(); });
    bouton(FBtExporter, "Exporter", "Exporter le comptage…", 555, 496, 195, TxGenreBouton::gbDiscret, GlypheExporter,
           [this] { ExporterComptage(); });
    bouton(FBtImporter, "Importer", "Importer le comptage…", 760, 496, 195, TxGenreBouton::gbSecondaire, GlypheImporter,
           [this] { ImporterComptage(); });
    TZov_Etiquette* aide = xPlacer(new TZov_Etiquette, contenu, 20, 540, 920, 60);
    aide->SetRole(TxRoleTexte::rtFaible);
    aide->SetMultiligne(true);
    aide->SetTexte(Traduire("Un article posé sur l'inventaire est bloqué dans le dépôt : il ne se mouvemente plus jusqu'à son "
                     "comptage ou sa libération. Passez au comptage, saisissez la colonne Constaté, puis validez : "
                     "chaque écart devient un mouvement d'inventaire daté de son comptage. Clic droit : les colonnes."));

    Sections()->Ajouter(QStringLiteral("GENERAL"), Traduire("Général"), FPageGeneral, GlypheCalques);
    DefinirTailleNaturelle(980, 680);
    SurveillerControles(this);
}

// ----- Columns ------------------------------------------------------------------------------

QVector<TxColonneTableau> TxVueFicheInventaire::Catalogue() const
{
    // The complete set of columns, in default order. The keys tie everything together: they are
    // what is stored as the user's choice and what LireCellule and EcrireCellule test. A column
    // added here without a branch in LireCellule shows empty cells.
    QVector<TxColonneTableau> c;
    auto col = [&](const char* cle, const char* titre, int l, TxTypeCellule type, bool fixe, bool droite) {
        c << ColonneTableau(QString::fromLatin1(cle), Traduire(titre), l, type);
        c.last().Fixe = fixe;
        c.last().Droite = droite;
    };
    col("ARTICLE", "Code article", 130, ceFige, true, false);
    col("LIBELLE", "Désignation", 220, ceFige, true, false);
    col("CONSTATE", "Constaté", 96, ceNombre, true, true);
    // Applies to the column just appended, so it must stay directly after the CONSTATE line.
    c.last().Decimales = 4;
    col("SUIVI", "Lot / n° / gamme", 120, ceFige, false, false);
    col("UNITE", "U.", 56, ceFige, false, false);
    col("AFFICHE", "Stock affiché", 96, ceFige, false, true);
    col("ECART", "Écart", 80, ceFige, false, true);
    col("PAMP", "Prix moyen", 90, ceFige, false, true);
    col("COMPTE", "Compté le", 120, ceFige, false, false);
    col("MVT", "Mouvement", 90, ceFige, false, true);
    return c;
}

// Rebuilds the grid's columns from the stored choice. Keep FAffichees and the grid in step: every
// cell access translates its column number through that list.
void TxVueFicheInventaire::DefinirColonnes()
{
    const QVector<TxColonneTableau> catalogue = Catalogue();
    QString texte;
    TxDispositions::ChargerTexte(CleColonnes(), texte);
    QStringList choix = SeparerColonnes(texte);
    // Nothing stored yet: the whole catalogue is shown, in its own order.
    if (choix.isEmpty())
        for (const TxColonneTableau& c : catalogue)
            choix << c.Cle;
    FAffichees = AppliquerColonnes(catalogue, choix);
    QVector<TxColonneTableau> cols;
    // The outer loop runs over the chosen keys, so the grid takes their order and not the
    // catalogue's. With FAffichees = ARTICLE, CONSTATE, ECART, grid column 1 is CONSTATE and is
    // the one that accepts typing.
    for (const QString& cle : FAffichees)
        for (const TxColonneTableau& c : catalogue)
            if (c.Cle == cle)
                cols << c;
    FTabLignes->DefinirColonnes(cols);
}

// Works on a copy of the displayed keys, so giving up the dialogue changes nothing.
void TxVueFicheInventaire::ChoisirColonnesSaisie()
{
    QStringList choix = FAffichees;
    if (!ChoisirColonnes(Traduire("Colonnes de l'inventaire"), Catalogue(), choix))
        return;
    // A cell being typed is known by its position, which may designate another column after the
    // change, so the entry is dropped first.
    FTabLignes->AbandonnerSaisie();
    // Must precede DefinirColonnes, which reads the choice back from this same stored text.
    TxDispositions::EnregistrerTexte(CleColonnes(), JoindreColonnes(choix));
    DefinirColonnes();
    FTabLignes->Rafraichir();
}

// ----- Loading and saving -------------------------------------------------------------------

void TxVueFicheInventaire::Charger(const QString& cle)
{
    // The list has to be filled before ChoisirDonnee below can select the inventory's depot in it.
    FLsDepot->Definir(TxDepots::Actifs());
    FMultiDepot = TxPreferences::MultiDepot();
    // toLongLong returns 0 for an empty or non-numeric key, which leads to a new inventory just as
    // a key of 0 does.
    const qint64 id = Rogner(cle).toLongLong();
    FInv = id > 0 ? TxInventaires::Lire(id) : TxInventaires::Nouveau();
    // The field shows the day alone; the time of day stays in FInv.DateInventaire, where Ecrire
    // picks it up again.
    FDtDate->SetValeur(FInv.DateInventaire.SansHeure());
    FLsDepot->ChoisirDonnee(FInv.IdDepot);
    FChDescription->SetTexte(FInv.Description);
    DefinirColonnes();
    FTabLignes->AbandonnerSaisie();
    FTabLignes->SetNbLignes(int(FInv.Lignes.size()));
    FTabLignes->Rafraichir();
    // A stored inventory that is no longer in progress is frozen. The other branch matters as
    // well: the same form can be loaded with another key, and controls frozen for a closed
    // inventory must come back to life.
    if (FInv.Existant && !FInv.EnCours())
        FigerControles(FPageGeneral->widget());
    else
        DefigerControles(FPageGeneral->widget());
    MajEtat();
    // Runs after the freeze or its release, so that the enabled states set here have the last
    // word.
    MajBoutons();
}

// Refuses a closed inventory first, then a missing depot. The date is not checked, because Ecrire
// replaces an empty one with today.
bool TxVueFicheInventaire::Valider()
{
    if (FInv.Existant && !FInv.EnCours()) {
        Alerter(TraduirePhrase("Cet inventaire n'est plus en cours : il ne se modifie plus."));
        return false;
    }
    if (FLsDepot->DonneeCourante() <= 0) {
        Alerter(TraduirePhrase("Choisissez le dépôt."));
        return false;
    }
    return true;
}

// Copies the header fields into FInv and stores it. The lines are not taken from the grid: each of
// their changes has already been written by its own action.
QString TxVueFicheInventaire::Ecrire()
{
    const DateHeure maintenant = DateHeure::Maintenant();
    DateHeure jour = FDtDate->ValeurSaisie().SansHeure();
    if (jour.EstVide())
        jour = maintenant.SansHeure();
    // The field carries no time, so one is supplied. Today's date takes the current time; another
    // day keeps the time the inventory already had. An inventory of the 3rd at 14:30 moved to the
    // 5th becomes the 5th at 14:30, unless the 5th is today, in which case it takes the present
    // time.
    FInv.DateInventaire = jour == maintenant.SansHeure() ? maintenant
                                                          : jour + (FInv.DateInventaire - FInv.DateInventaire.SansHeure());
    FInv.IdDepot = FLsDepot->DonneeCourante();
    FInv.Description = Rogner(FChDescription->Texte());
    // The save works on a copy, and FInv takes it over only once Enregistrer has returned. If that
    // call throws, FInv keeps its former identity and does not pass for stored.
    TxInventaire copie = FInv;
    copie.CleEnregistrement = CleDEnregistrement();
    TxInventaires::Enregistrer(copie);
    FInv = copie;
    MajEtat();
    MajBoutons();
    return QString::number(FInv.Id);
}

// Lines are added by inventory identifier, so the inventory must exist first. The answer comes
// from FInv.Existant after the attempt and not from Enregistrer's result. A user who then gives up
// choosing an article or family leaves a stored inventory without lines.
bool TxVueFicheInventaire::AssurerEnregistre()
{
    if (FInv.Existant)
        return true;
    Enregistrer();
    return FInv.Existant;
}

// Replaces FInv as a whole, so a pointer from LigneCourante or a reference to a line is dead after
// this call. The header controls are not touched: a date or description typed but not yet saved
// stays on screen.
void TxVueFicheInventaire::Relire()
{
    if (FInv.Existant)
        FInv = TxInventaires::Lire(FInv.Id);
    FTabLignes->SetNbLignes(int(FInv.Lignes.size()));
    FTabLignes->Rafraichir();
    MajEtat();
    MajBoutons();
}

// Builds the sentence under the header from FInv alone. The final branch takes whatever is stored
// and in none of the three named states, and words it as cancelled.
void TxVueFicheInventaire::MajEtat()
{
    const QString devise = Session().Societe().Devise;
    QString t;
    if (!FInv.Existant)
        t = Traduire("Nouvel inventaire : choisissez le dépôt, puis ajoutez les articles à compter. La première ligne posée "
              "enregistre l'inventaire.");
    else if (FInv.Etat == QLatin1String("PREPARATION"))
        t = Format(TraduirePluriel(QStringLiteral("%s en préparation : %d ligne. Les articles de la liste sont bloqués dans le "
                                                  "dépôt %s. Passez au comptage pour saisir."),
                                   QStringLiteral("%s en préparation : %d lignes. Les articles de la liste sont bloqués dans le "
                                                  "dépôt %s. Passez au comptage pour saisir."),
                                   int(FInv.Lignes.size())),
                   {FInv.Numero, int(FInv.Lignes.size()), FInv.CodeDepot});
    else if (FInv.Etat == QLatin1String("COMPTAGE"))
        t = Format(TraduirePluriel(QStringLiteral("%s au comptage : %d ligne comptée sur %d. Saisissez la colonne Constaté ; un "
                                                  "article se libère dès que toutes ses lignes sont comptées."),
                                   QStringLiteral("%s au comptage : %d lignes comptées sur %d. Saisissez la colonne Constaté ; un "
                                                  "article se libère dès que toutes ses lignes sont comptées."),
                                   FInv.NbComptees()),
                   {FInv.Numero, FInv.NbComptees(), int(FInv.Lignes.size())})
            + ResumeEcarts(FInv, devise);
    else if (FInv.Etat == QLatin1String("VALIDE"))
        t = Format(TraduirePluriel(QStringLiteral("%s validé le %s : %d écart régularisé par des mouvements d'inventaire datés du "
                                                  "comptage. Il ne se modifie plus ; Annuler l'inventaire annule ces mouvements."),
                                   QStringLiteral("%s validé le %s : %d écarts régularisés par des mouvements d'inventaire datés "
                                                  "du comptage. Il ne se modifie plus ; Annuler l'inventaire annule ces mouvements."),
                                   FInv.NbEcarts()),
                   {FInv.Numero, FInv.DateValidation.VersDateHeure().toString(QStringLiteral("dd/MM/yyyy HH:mm")),
                    FInv.NbEcarts()})
            + ResumeEcarts(FInv, devise);
    else
        t = Format(Traduire("%s annulé : ses écarts, s'il en avait, sont à l'état annulé dans l'historique."), {FInv.Numero});
    FEtiEtat->SetTexte(t);
}

// Points into FInv.Lignes, or is null when no valid row is current. Use it before anything that
// reassigns FInv, and copy what is needed later.
const TxLigneInventaire* TxVueFicheInventaire::LigneCourante() const
{
    const int r = FTabLignes->LigneCourante();
    return r >= 0 && r < FInv.Lignes.size() ? &FInv.Lignes[r] : nullptr;
}

// The single place where the buttons' states are decided. It depends on FInv, the current row and
// whether the form is open for changes, so it must run after a change to any of them.
void TxVueFicheInventaire::MajBoutons()
{
    const bool ouvert = Ouvert() && !Consultation();
    const bool ligne = LigneCourante() != nullptr;
    const bool lignes = !FInv.Lignes.isEmpty();
    FBtArticle->setEnabled(ouvert);
    FBtFamille->setEnabled(ouvert);
    FBtTout->setEnabled(ouvert);
    FBtRetirer->setEnabled(ouvert && ligne);
    FBtLiberer->setEnabled(ouvert && FInv.Existant && ligne);
    FBtComptage->setEnabled(FInv.Existant && FInv.Etat == QLatin1String("PREPARATION") && lignes);
    // Every line must be counted: with 11 counted out of 12 the button stays off. A line counted
    // at zero does count, since Compte and not the quantity tells.
    FBtValider->setEnabled(FInv.Etat == QLatin1String("COMPTAGE") && lignes
                           && FInv.NbComptees() == int(FInv.Lignes.size()));
    // Also live on a validated inventory, where cancelling undoes its gap movements; only a
    // cancelled one has nothing left to cancel.
    FBtAnnuler->setEnabled(FInv.Existant && FInv.Etat != QLatin1String("ANNULE"));
    FBtExporter->setEnabled(FInv.Existant && lignes);
    FBtImporter->setEnabled(ouvert);
    // The lines belong to the depot they were added for, so it can change only while there are
    // none, and only when several depots are in use.
    FLsDepot->setEnabled(ouvert && !lignes && FMultiDepot);
    FDtDate->setEnabled(ouvert);
    FChDescription->setEnabled(ouvert);
    // Typing is open during the count only. EcrireCellule checks the same state again before it
    // writes.
    FTabLignes->SetLectureSeule(FInv.Etat != QLatin1String("COMPTAGE"));
}

// ----- Lines --------------------------------------------------------------------------------

QString TxVueFicheInventaire::LireCellule(int r, int c) const
{
    // Indexes outside the lines or the displayed columns give an empty cell instead of reading
    // past the end.
    if (r < 0 || r >= FInv.Lignes.size() || c < 0 || c >= FAffichees.size())
        return {};
    const TxLigneInventaire& l = FInv.Lignes[r];
    const QString& cle = FAffichees[c];
    if (cle == QLatin1String("ARTICLE"))
        return l.CodeArticle;
    if (cle == QLatin1String("LIBELLE"))
        return l.LibelleArticle;
    // Empty means not counted yet, whereas a line counted at zero shows its zero. EcrireCellule
    // keeps the same distinction.
    if (cle == QLatin1String("CONSTATE"))
        return l.Compte ? xFormatQuantite(l.Constate) : QString();
    // One column serves three kinds of tracking. The lot wins, then the serial number with its
    // prefix, then the range label; an article followed by none of them gets an empty cell.
    if (cle == QLatin1String("SUIVI"))
        return !l.NumeroLot.isEmpty()   ? l.NumeroLot
               : !l.NumeroSerie.isEmpty() ? QStringLiteral("n° ") + l.NumeroSerie
               : l.IdLigneGamme1 > 0       ? l.LibelleGamme
                                           : QString();
    if (cle == QLatin1String("UNITE"))
        return l.UniteStockage;
    if (cle == QLatin1String("AFFICHE"))
        return xFormatQuantite(l.StockAffiche);
    if (cle == QLatin1String("ECART"))
        return l.Compte && std::abs(l.Ecart()) > 1e-9 ? xFormatQuantite(l.Ecart()) : QString();
    if (cle == QLatin1String("PAMP"))
        return FormaterDecimales(l.Pamp, TxPreferences::DecimalesPrix());
    if (cle == QLatin1String("COMPTE"))
        return l.DateComptage.EstVide() ? QString() : l.DateComptage.VersDateHeure().toString(QStringLiteral("dd/MM HH:mm"));
    if (cle == QLatin1String("MVT"))
        return l.IdMouvementGenere > 0 ? QString::number(l.IdMouvementGenere) : QString();
    return {};
}

// Writes one counted quantity straight to the database. False with an empty message means the cell
// is not writable at all; false with a message means the state, the text or the database refused
// it.
bool TxVueFicheInventaire::EcrireCellule(int r, int c, const QString& texte, QString& message)
{
    message.clear();
    // Tested by key and not by column number, because the user can rearrange or hide columns.
    if (c < 0 || c >= FAffichees.size() || FAffichees[c] != QLatin1String("CONSTATE"))
        return false;
    if (r < 0 || r >= FInv.Lignes.size())
        return false;
    if (FInv.Etat != QLatin1String("COMPTAGE")) {
        message = Traduire("Le constaté se saisit une fois l'inventaire passé au comptage.");
        return false;
    }
    const TxLigneInventaire& l = FInv.Lignes[r];
    QString t = Rogner(texte);
    t.replace(u'.', u',');
    t.remove(u' ');
    t.remove(QChar(0x00A0));
    t.remove(QChar(0x202F));
    try {
        // Clearing the cell takes the count back; it does not record a quantity of zero.
        if (t.isEmpty()) {
            TxInventaires::Decompter(l.Id);
        } else {
            double q = 0;
            t.replace(u',', u'.');
            bool ok = false;
            q = t.toDouble(&ok);
            // Text with two separators is refused: "1.234,5" has become "1.234.5" by now and is
            // not guessed to mean 1234.5.
            if (!ok || t.count(u'.') > 1) {
                message = Traduire("Un nombre est attendu.");
                return false;
            }
            TxInventaires::Compter(l.Id, q);
        }
    } catch (const std::exception& e) {
        // The failure goes back to the grid as the cell's message, not as a dialogue, and FInv
        // stays as it was.
        message = TexteException(e);
        return false;
    }
    // One count changes more than its cell: gap, counting date, totals and the validation button
    // all follow from the reloaded inventory. The reference l must not be used beyond this point.
    Relire();
    return true;
}

void TxVueFicheInventaire::DireLignesAjoutees(int n)
{
    Informer(Format(TraduirePluriel(QStringLiteral("%d ligne ajoutée."), QStringLiteral("%d lignes ajoutées."), n), {n}));
}

void TxVueFicheInventaire::AjouterArticle()
{
    // The save comes before the choice, because AjouterArticle needs the inventory's identifier.
    if (!Ouvert() || !AssurerEnregistre())
        return;
    // Offers only articles that can hold stock of their own. A null GESTION_STOCK counts as not
    // managed and a null ACTIF as active; services and composed articles are left out, and a
    // nomenclature is kept only when it is manufactured beforehand. Inactive articles stay in the
    // list, marked as such, and are confirmed below. At most 200 rows come back, so a broad search
    // may not show everything.
    static const QString sql = QStringLiteral(
        "SELECT A.ID_ARTICLE, A.CODE, A.LIBELLE || CASE WHEN COALESCE(A.ACTIF, TRUE) THEN '' ELSE ' (inactif)' END AS "
        "LIBELLE, A.TYPE_ARTICLE FROM ARTICLES A WHERE COALESCE(A.GESTION_STOCK, FALSE) AND A.TYPE_ARTICLE NOT IN "
        "('PRESTATION', 'COMPOSE') AND NOT (A.TYPE_ARTICLE = 'NOMENCLATURE' AND NOT COALESCE(A.FABRICATION_PREALABLE, "
        "FALSE)) AND (UPPER(A.CODE) LIKE CAST(:F AS VARCHAR(250)) OR UPPER(A.LIBELLE) LIKE CAST(:F AS VARCHAR(250))) "
        "ORDER BY A.CODE FETCH FIRST 200 ROWS ONLY");
    TxLigneChoix choisi;
    if (!xChoisirParmiArticles(Traduire("Article à inventorier"), sql, choisi, QString(), QStringLiteral("A"),
                               TxReferences::TexteListeVide(QStringLiteral("articles"))) || choisi.Id <= 0)
        return;
    if (!TxArticles::EstActif(choisi.Id)
        && !Confirmer(Format(Traduire("L'article « %s » est inactif. L'utiliser quand même ?"), {choisi.Code}), {}, TxGenreBouton::gbPrimaire))
        return;
    int n = 0;
    try {
        n = TxInventaires::AjouterArticle(FInv.Id, choisi.Id);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("L'ajout"), TxObjet::L(Format(Traduire("article %s"), {choisi.Code}))));
        return;
    }
    // No line added is reported as the article already being there. The reload still follows, so
    // the grid shows the stored lines either way.
    if (n == 0)
        Informer(Format(Traduire("%s est déjà dans cet inventaire."), {choisi.Code}));
    Relire();
}

void TxVueFicheInventaire::AjouterFamille()
{
    if (!Ouvert() || !AssurerEnregistre())
        return;
    TxLigneChoix choisi;
    // Families are handled by code, so the query fills the identifier with a constant 0. That is
    // why the test after the choice looks at Code, where AjouterArticle looks at Id.
    if (!xChoisir(Traduire("Famille à inventorier"),
                  QStringLiteral("SELECT 0, F.CODE, F.LIBELLE FROM FAMILLES_ARTICLE F WHERE UPPER(F.CODE) LIKE CAST(:F AS "
                                 "VARCHAR(250)) OR UPPER(F.LIBELLE) LIKE CAST(:F AS VARCHAR(250)) ORDER BY F.CODE FETCH "
                                 "FIRST 200 ROWS ONLY"),
                  choisi)
        || choisi.Code.isEmpty())
        return;
    int n = 0;
    try {
        n = TxInventaires::AjouterFamille(FInv.Id, choisi.Code);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("L'ajout"), TxObjet::La(Format(Traduire("famille %s"), {choisi.Code}))));
        return;
    }
    DireLignesAjoutees(n);
    Relire();
}

// The inventory is saved before the question is asked, so refusing still leaves it stored, without
// the lines.
void TxVueFicheInventaire::AjouterTout()
{
    if (!Ouvert() || !AssurerEnregistre())
        return;
    if (!Confirmer(Format(Traduire("Ajouter tous les articles gérant le stock à l'inventaire du dépôt %s ? Ils seront tous bloqués "
                            "jusqu'à leur comptage."),
                          {FInv.CodeDepot}), {}, TxGenreBouton::gbPrimaire))
        return;
    int n = 0;
    try {
        n = TxInventaires::AjouterTout(FInv.Id);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("L'ajout"), TxObjet::Les(Traduire("articles"))));
        return;
    }
    DireLignesAjoutees(n);
    Relire();
}

void TxVueFicheInventaire::RetirerLigne()
{
    // The pointer is valid only until Relire, which is why the line's identifier is used before
    // reloading.
    const TxLigneInventaire* l = LigneCourante();
    if (!l || !Ouvert())
        return;
    try {
        TxInventaires::RetirerLigne(l->Id);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("Le retrait"), TxObjet::La(Traduire("ligne"))));
        return;
    }
    Relire();
}

// Works on the article and not on the line: an article present with three lots loses all three
// lines, along with what was counted for them. RetirerLigne takes out the current line only.
void TxVueFicheInventaire::LibererArticle()
{
    const TxLigneInventaire* l = LigneCourante();
    if (!l || !FInv.Existant)
        return;
    // Copied now because both are needed later, and the code is still shown after Relire has
    // replaced the lines that l points into.
    const QString code = l->CodeArticle;
    const int32_t article = l->IdArticle;
    if (!Confirmer(Format(Traduire("Libérer %s ? Il quitte cet inventaire avec toutes ses lignes et redevient mouvementable ; ce "
                            "qui était compté pour lui est oublié."),
                          {code}), {}, TxGenreBouton::gbDanger))
        return;
    int n = 0;
    try {
        n = TxInventaires::LibererArticle(FInv.Id, article);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La libération"), TxObjet::L(Traduire("article")).Suivi(code)));
        return;
    }
    Relire();
    FTabLignes->Dire(Format(TraduirePluriel(QStringLiteral("%s libéré : %d ligne retirée."),
                                            QStringLiteral("%s libéré : %d lignes retirées."), n),
                            {code, n}),
                     false);
}

void TxVueFicheInventaire::PasserAuComptage()
{
    if (!FInv.Existant)
        return;
    try {
        TxInventaires::PasserEnComptage(FInv.Id);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("Le passage au comptage"), TxObjet::L(Format(Traduire("inventaire %s"), {FInv.Numero}))));
        return;
    }
    Relire();
    // Placed after Relire, which has just opened the grid for typing, so the cursor lands on a
    // cell that accepts a count.
    if (!FInv.Lignes.isEmpty())
        FTabLignes->AllerA(0, ColonneDe(QStringLiteral("CONSTATE")), false);
}

// Checks in order the right, any validation still awaiting its answer, and the count as stored at
// this moment, and only then asks the user. The enabled button is not proof enough, since it
// reflects the last reading.
void TxVueFicheInventaire::ValiderInventaire()
{
    // A validation whose answer was lost is asked first: never a second one.
    if (!FInv.Existant || !ExigerDroit(Cle(), dValider) || !AttenteEnregistrement()->AvantEnregistrement())
        return;
    // Read again: another workstation may have uncounted a line meanwhile.
    Relire();
    // With 12 lines and 11 counted this gives 1, and the validation stops with that number in the
    // message.
    const int reste = int(FInv.Lignes.size()) - FInv.NbComptees();
    if (reste > 0) {
        Alerter(Denombrer(reste, QStringLiteral("%d ligne n'est pas encore comptée."),
                          QStringLiteral("%d lignes ne sont pas encore comptées.")));
        return;
    }
    if (!Confirmer(Format(Traduire("Valider l'inventaire %s ? Les écarts deviennent des mouvements d'inventaire datés du comptage, "
                            "et le comptage devient la référence du stock de ces articles."),
                          {FInv.Numero}),
                   {}, TxGenreBouton::gbDanger))
        return;
    PoserValidation();
}

// Carries out the validation without checking rights, completeness or consent. Its two callers,
// the Valider button and the end of an import, do that beforehand, and a new caller must do the
// same.
void TxVueFicheInventaire::PoserValidation()
{
    PreparerAttente();
    AttenteEnregistrement()->Objet = TxObjet::La(Traduire("validation de l'inventaire"));
    try {
        // The key supplied by the waiting mechanism is handed on to Valider, so the request can be
        // recognised when its answer has been lost.
        AttenteEnregistrement()->Enregistrer([this](const QString& cle) { TxInventaires::Valider(FInv.Id, cle); });
    } catch (const EValidationIncertaine& e) {
        // The form waits, frozen, for the server to tell.
        AttenteEnregistrement()->MontrerIncertain(e);
        // Neither reload nor error message here: whether the validation took place is not known
        // yet, so the form must not present either outcome.
        return;
    } catch (const std::exception& e) {
        // A definite failure. The inventory is read again so that the screen shows what is really
        // stored.
        MontrerException(e, {}, EchecDe(Traduire("La validation"), TxObjet::L(Format(Traduire("inventaire %s"), {FInv.Numero}))));
        Relire();
        return;
    }
    Relire();
    FigerControles(FPageGeneral->widget());
    // Relire already set the buttons, but before the freeze. They are set again so that export and
    // cancellation remain available on the validated inventory.
    MajBoutons();
    SuiteApresValidation(QString());
}

// Three outcomes under one button. An inventory in progress without lines is deleted through the
// form's own deletion; one in progress with lines is abandoned; a validated one has its gap
// movements cancelled. The last two keep the inventory, in state ANNULE.
void TxVueFicheInventaire::AnnulerInventaire()
{
    if (!FInv.Existant)
        return;
    if (FInv.EnCours() && FInv.Lignes.isEmpty()) {
        Supprimer();
        return;
    }
    if (!ExigerDroit(Cle(), dSupprimer))
        return;
    // Noted before the call because the wording of both the question and a possible error depends
    // on the state at the start.
    const bool valide = FInv.Etat == QLatin1String("VALIDE");
    const QString question =
        valide
            ? Format(Traduire("Annuler l'inventaire %s ? Ses mouvements d'écart passent à l'état annulé et le stock est recalculé. "
                       "Rien n'est effacé."),
                     {FInv.Numero})
            : Format(Traduire("Abandonner l'inventaire %s ? Rien n'a été écrit dans le stock ; ses articles sont libérés."),
                     {FInv.Numero});
    if (!Confirmer(TxPhrase::DuProgramme(question), QString(), TxGenreBouton::gbDanger))
        return;
    try {
        TxInventaires::Annuler(FInv.Id, QStringLiteral("Inventaire annule"));
    } catch (const std::exception& e) {
        MontrerException(e, {},
                         EchecDe(valide ? Traduire("L'annulation") : Traduire("L'abandon"),
                                 TxObjet::L(Format(Traduire("inventaire %s"), {FInv.Numero}))));
        // The cancellation may have been refused because the inventory changed elsewhere, so the
        // stored state is shown again.
        Relire();
        return;
    }
    Relire();
    FigerControles(FPageGeneral->widget());
    MajBoutons();
}

// A form that was never saved has nothing to delete and succeeds at once. A failure in Supprimer
// is not caught here and goes up to the caller.
bool TxVueFicheInventaire::SupprimerFiche()
{
    if (!FInv.Existant)
        return true;
    TxInventaires::Supprimer(FInv.Id);
    return true;
}

QString TxVueFicheInventaire::TitreOnglet() { return FInv.Numero.isEmpty() ? Traduire("Inventaire") : FInv.Numero; }

QString TxVueFicheInventaire::TitreFiche() { return FInv.Existant ? FInv.Numero : Traduire("Nouvel inventaire"); }

// The depot alone for a new inventory, then depot and state. A state outside the four known ones
// is shown as stored, untranslated.
QString TxVueFicheInventaire::SousTitreFiche()
{
    QString s = FInv.CodeDepot;
    if (!FInv.Existant)
        return s;
    const QString etat = FInv.Etat == QLatin1String("PREPARATION") ? Traduire("en préparation")
                         : FInv.Etat == QLatin1String("COMPTAGE")  ? Traduire("au comptage")
                         : FInv.Etat == QLatin1String("VALIDE")    ? Traduire("validé")
                         : FInv.Etat == QLatin1String("ANNULE")    ? Traduire("annulé")
                                                                   : FInv.Etat;
    return s + QStringLiteral("  -  ") + etat;
}

TxObjet TxVueFicheInventaire::Designation() { return TxObjet::La(Traduire("fiche de l'inventaire")); }

TxObjet TxVueFicheInventaire::ObjetAbouti() { return TxObjet::L(Traduire("inventaire")).Suivi(FInv.Numero); }

// Named without its number, unlike ObjetAbouti, since a first save still pending may not have
// given one.
TxObjet TxVueFicheInventaire::ObjetEnAttente() { return TxObjet::L(Traduire("inventaire")); }

} // namespace zov

namespace zov {

// Writes the inventory as held in memory to a workbook or a CSV file, meant to be filled in and
// read back by ImporterComptage. Nothing in the inventory changes.
void TxVueFicheInventaire::ExporterComptage()
{
    if (!FInv.Existant || FInv.Lignes.isEmpty())
        return;
    QString fichier;
    int index = 0;
    // The filter order, workbook then CSV, must match the format list in FichierDuFormat, which
    // receives the chosen index.
    if (!DemanderFichierExport(this, Format(Traduire("Exporter le comptage de l'inventaire %s"), {FInv.Numero}),
                               Traduire("Classeur Excel (*.xlsx)") + QStringLiteral(";;") + Traduire("CSV point-virgule (*.csv)"),
                               QStringLiteral("Inventaire-") + FInv.Numero, fichier, index)
        || fichier.isEmpty())
        return;
    bool csv = false;
    const QString cible = FichierDuFormat(fichier, index, csv);
    // The question asked for the chosen name holds for the one written instead.
    if (cible != fichier && QFileInfo::exists(cible)
        && !Confirmer(Format(Traduire("Le fichier %s existe déjà. Le remplacer ?"), {QFileInfo(cible).fileName()}),
                      {}, TxGenreBouton::gbDanger))
        return;
    try {
        // The table's columns are converted one by one into the export's own type; titles, types
        // and widths are all decided by TableauComptage.
        const TxTableauComptage t = FInv.TableauComptage();
        QVector<TxColonneExport> colonnes;
        for (const TxColonneComptage& c : t.Colonnes)
            colonnes.push_back({c.Titre, c.TypeColonne, c.Largeur});
        const int n = TxExportListe::EcrireTableau(cible, csv ? feCsv : feXlsx, colonnes, t.Lignes, QStringLiteral("Comptage"));
        Informer(Format(TraduirePluriel(QStringLiteral("%d ligne écrite dans %s. Comptez dans le fichier, puis « Importer le "
                                                       "comptage… » avec la référence et la quantité comptée."),
                                        QStringLiteral("%d lignes écrites dans %s. Comptez dans le fichier, puis « Importer le "
                                                       "comptage… » avec la référence et la quantité comptée."),
                                        n),
                        {n, QFileInfo(cible).fileName()}));
    } catch (const std::exception& e) {
        MontrerException(e, {},
                         EchecDe(Traduire("L'écriture"), TxObjet::Le(Format(Traduire("fichier %s"), {QFileInfo(cible).fileName()}))));
    }
}

} // namespace zov

namespace zov {

// Reads the file and settles the column mapping before touching the inventory. Giving up, an
// unreadable file or an empty one therefore never leaves a new inventory behind.
void TxVueFicheInventaire::ImporterComptage()
{
    if (!ExigerDroit(Cle(), dModifier) || !Ouvert())
        return;
    QString fichier;
    const QString titre =
        FInv.Existant ? Format(Traduire("Importer le comptage de l'inventaire %s"), {FInv.Numero}) : Traduire("Importer le comptage…");
    if (!DemanderFichierOuvrir(this, titre,
                               Traduire("Fichiers de comptage") + QStringLiteral(" (*.xlsx;*.csv;*.txt)|*.xlsx;*.csv;*.txt|")
                                   + Traduire("Tous les fichiers") + QStringLiteral(" (*.*)|*.*"),
                               fichier))
        return;
    TxTableauFichier tableau;
    try {
        tableau = LireFichierTableau(fichier);
    } catch (const std::exception& e) {
        MontrerException(e, {},
                         EchecDe(Traduire("La lecture"), TxObjet::Le(Format(Traduire("fichier %s"), {QFileInfo(fichier).fileName()}))));
        return;
    }
    if (tableau.NbLignes() == 0) {
        Alerter(TraduirePhrase("Le fichier est vide."));
        return;
    }
    // Only a proposal: the user confirms or corrects it, and the import uses the corrected
    // mapping.
    TxCorrespondanceComptage corr = TxInventaires::CorrespondanceProposee(tableau);
    if (!xChoisirCorrespondance(tableau, corr, fichier))
        return;
    // This is where a new inventory gets stored. One that is no longer in progress is left alone,
    // without a message.
    if (!AssurerEnregistre() || !FInv.EnCours())
        return;
    TxBilanComptage bilan;
    try {
        bilan = TxInventaires::ImporterComptage(FInv.Id, tableau, corr);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("L'import"), TxObjet::Le(Traduire("comptage"))));
        // Shows what the database holds after the failed import, not what the form had before it.
        Relire();
        MajBoutons();
        return;
    }
    Relire();
    MajBoutons();
    // Validation is offered only when no line remains to be counted, there is at least one line,
    // and the user holds the right. These tests stand in for the checks ValiderInventaire makes,
    // since PoserValidation is called directly.
    if (bilan.NbRestantes == 0 && !FInv.Lignes.isEmpty() && Autorise(Cle(), dValider)) {
        // The import's result is part of the question, followed by the gaps, which are up to date
        // because Relire has just run.
        if (Confirmer(TxPhrase::DuProgramme(bilan.Texte() + QStringLiteral("\n\n")
                      + Format(Traduire("Valider l'inventaire %s maintenant ? Les écarts deviennent des mouvements d'inventaire "
                                 "datés du comptage, et les articles sont libérés."),
                               {FInv.Numero})
                          + ResumeEcarts(FInv, Session().Societe().Devise)),
                      {}, TxGenreBouton::gbDanger))
            PoserValidation();
        // The result has already been read in the question, whatever the answer, so the plain
        // message below is skipped.
        return;
    }
    Informer(TxPhrase::DuProgramme(bilan.Texte()));
}

} // namespace zov
