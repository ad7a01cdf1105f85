// The import screen: what the file holds, the file, its analysis into a
// mapping the user corrects, then a pre-import that writes nothing, its
// synthesis, and the import once confirmed.
#include "screens/30-exchange/Echanges.h"
#include "core/DroitsEnVigueur.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/StatistiquesIndex.h"
#include "screens/30-exchange/data/ImportValeurs.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Theme.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/forms/Fiche.h"
#include "ui/forms/Tableau.h"
#include "ui/lists/Fichier.h"

#include <QCursor>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <exception>
#include <memory>

namespace zov {

namespace {

// Grid column numbers. They must follow the order of the cols list in ReconstruireTableau:
// cols[cColonne] receives the dropdown entries there, and Cellule and EcrireCellule switch on the
// same numbers, so a column moved on one side alone would show its contents under another heading.
enum { cChamp, cColonne, cFixe, cCorresp, cExemple };

struct TxSorteImport {
    const char* Code;
    TxQuoiImport Quoi;
};
// One table serves both directions: the constructor fills the dropdown from it, and Quoi() turns
// the selected code back into the enum. A kind absent from it cannot be chosen on this screen.
const TxSorteImport Sortes[] = {{"CLIENTS", qiClients},
                                {"FOURNISSEURS", qiFournisseurs},
                                {"ARTICLES", qiArticles},
                                {"MAINOEUVRE", qiMainOeuvre},
                                {"VEHICULES", qiVehicules}};

// A function rather than two literals, because QuoiChange compares the box's current label with
// this text to know whether the previous kind was the vehicles.
QString LibelleFamilles() { return Traduire("Créer les familles d'articles manquantes"); }

TZov_Case* NouvelleCase(QWidget* parent, const char* nom, const QString& libelle, bool coche)
{
    auto* c = new TZov_Case(parent);
    c->setObjectName(QString::fromLatin1(nom));
    c->SetLibelle(libelle);
    c->SetCoche(coche);
    return c;
}

} // namespace

// Builds the widgets and wires their handlers, which capture this. The order matters at the end:
// ReconstruireTableau needs the grid and the header box, and Disposer places all the widgets, so
// both come last.
TxVueImport::TxVueImport(QWidget* parent) : TxVue(parent)
{
    SetTitre(Traduire("Import"));
    FEtiIntro = CreerEtiquette(this, TxRoleTexte::rtFaible,
                               Traduire("Un classeur Excel (.xlsx) ou un fichier CSV. Choisissez ce qu'il contient, le "
                                        "fichier, puis « Analyser » : les colonnes sont devinées d'après leurs en-têtes et "
                                        "se retouchent dans le tableau. Une fiche dont le code existe déjà est ignorée, ou "
                                        "mise à jour sur option."));
    FListeQuoi = ListeEchange(this, QStringLiteral("Quoi"), Traduire("Quoi"));
    QVector<TxCodeLibelle> sortes;
    for (const TxSorteImport& s : Sortes) {
        TxCodeLibelle e;
        e.Code = QString::fromLatin1(s.Code);
        e.Libelle = TxImport::LibelleQuoi(s.Quoi);
        sortes << e;
    }
    FListeQuoi->Definir(sortes);
    FListeQuoi->ChoisirCode(QStringLiteral("CLIENTS"));
    // Assigned after the initial choice, so that choosing CLIENTS does not run QuoiChange here: it
    // uses the families box and the grid, which are created further down.
    FListeQuoi->OnSelection = [this](QObject*) { QuoiChange(); };
    FChFichier = new TZov_Champ(this);
    FChFichier->setObjectName(QStringLiteral("Fichier"));
    FChFichier->SetTitre(Traduire("Fichier"));
    FChFichier->SetMessage(Traduire(".xlsx, .csv ou .txt"));
    FBtParcourir =
        CreerBouton(this, Traduire("Parcourir…"), GlypheParcourir, TxGenreBouton::gbSecondaire, [this] { Parcourir(); });
    FBtAnalyser = CreerBouton(this, Traduire("Analyser"), GlypheLoupe, TxGenreBouton::gbPrimaire, [this] { Analyser(); });
    FCaseEnTete = NouvelleCase(this, "EnTete", Traduire("La première ligne est un en-tête"), true);
    // The header tick changes the samples shown beside the column names and the row the example
    // column reads, hence the rebuild. The mapping itself stays as the user left it; Analyser and
    // Importer copy the tick into FCorr.
    FCaseEnTete->OnChange = [this](QObject*) {
        if (FCharge)
            ReconstruireTableau();
    };
    FCaseMaj = NouvelleCase(this, "Maj", Traduire("Mettre à jour les fiches dont le code existe déjà"), false);
    FCaseFamilles = NouvelleCase(this, "Familles", LibelleFamilles(), false);
    FCaseFamilles->setVisible(false);
    FEtiFichier = CreerEtiquette(this, TxRoleTexte::rtFaible);
    FEtiFichier->setObjectName(QStringLiteral("Synthese"));
    FTab = new TZov_Tableau(this);
    FTab->setObjectName(QStringLiteral("Correspondance"));
    FTab->SetLignesLibres(false);
    FTab->SetEntreeAvance(true);
    FTab->SetMessageVide(Traduire("Choisissez un fichier et cliquez « Analyser » : les colonnes reconnues d'après les en-têtes "
                                  "se proposent, les autres se choisissent en cliquant dans « Colonne du fichier ». « Valeur "
                                  "fixe » vaut pour toutes les lignes ; un double clic dans « Correspondances » remplace une "
                                  "valeur du fichier par une autre."));
    FTab->OnLireCellule = [this](QObject*, int l, int c) { return Cellule(l, c); };
    FTab->OnEcrireCellule = [this](QObject*, int l, int c, const QString& v, QString& m) { return EcrireCellule(l, c, v, m); };
    // Until a file is loaded no cell can be edited. Afterwards the file column and the fixed value
    // are open to typing; the rules column stays frozen because it is edited through a dialog, on
    // a double click.
    FTab->OnCelluleFigee = [this](QObject*, int, int c) { return !FCharge || (c != cColonne && c != cFixe); };
    FTab->OnDoubleClic = [this](QObject*) {
        if (!FCharge)
            return;
        // The handler receives no cell, so the column comes from the mouse position, converted to
        // grid coordinates. When the pointer is over no column, the current one is used. The row
        // is the grid's current row.
        int c = FTab->ColonneSous(FTab->mapFromGlobal(QCursor::pos()).x());
        if (c < 0)
            c = FTab->ColonneCourante();
        if (c == cCorresp)
            EditerRegles(FTab->LigneCourante());
    };
    FBtImporter = CreerBouton(this, Traduire("Importer"), GlypheCoche, TxGenreBouton::gbPrimaire, [this] { Importer(); });
    FBtImporter->setEnabled(false);
    FJournal = JournalEchange(this);
    ReconstruireTableau();
    Disposer();
}

// Maps the selected code to its kind, ignoring case. An empty or unknown code falls back to the
// clients, so callers need no error case.
TxQuoiImport TxVueImport::Quoi() const
{
    const QString v = FListeQuoi->Valeur();
    for (const TxSorteImport& s : Sortes)
        if (v.compare(QLatin1String(s.Code), Qt::CaseInsensitive) == 0)
            return s.Quoi;
    return qiClients;
}

// Uses the path kept by the last analysis, not the file field, which the user may have edited
// since: the log and the error messages name the file whose rows are really in FTableau.
QString TxVueImport::NomFichier() const { return QFileInfo(FFichierAnalyse).fileName(); }

// Switching kind replaces the field list and the whole mapping. A file already loaded is not read
// again: its columns are guessed afresh for the new fields, and corrections made by hand for the
// former kind are dropped.
void TxVueImport::QuoiChange()
{
    const TxQuoiImport q = Quoi();
    FChamps = TxImport::Champs(q);
    FCaseFamilles->setVisible(q == qiArticles || q == qiMainOeuvre || q == qiVehicules);
    if (q == qiVehicules) {
        FCaseFamilles->SetLibelle(Traduire("Créer les marques et les modèles manquants"));
        // Vehicles start with the box ticked each time they are selected, whereas the other kinds
        // start unticked.
        FCaseFamilles->SetCoche(true);
    } else {
        // A label other than the families one means the previous kind was the vehicles, so their
        // automatic tick must not carry over. From articles to labour the label is the same, and a
        // tick set by the user is kept.
        if (FCaseFamilles->Libelle() != LibelleFamilles())
            FCaseFamilles->SetCoche(false);
        FCaseFamilles->SetLibelle(LibelleFamilles());
    }
    if (FCharge) {
        FCorr = TxImport::Deviner(q, FTableau);
        // The mapping is sized to the field list because row n of the grid is FChamps[n] and also
        // entry n of Colonnes, Fixes and Tables. The remembered mapping is applied last, over the
        // guess.
        FCorr.Dimensionner(int(FChamps.size()));
        TxImport::RestaurerCorrespondance(q, FTableau, FCorr);
    } else {
        FCorr = TxCorrespondanceImport();
        // Without a file the mapping is empty while FChamps may already hold rows, which is why
        // Cellule tests the mapping's sizes separately.
        FCorr.Dimensionner(0);
    }
    ReconstruireTableau();
}

// Redefines the columns from scratch, since the choices offered under the file column depend on
// the loaded file and on the header tick. Call it after any change to FCharge, FTableau or
// FChamps; a change to FCorr alone needs no more than FTab->Rafraichir().
void TxVueImport::ReconstruireTableau()
{
    QVector<TxColonneTableau> cols = {
        ColonneTableau(QStringLiteral("CHAMP"), Traduire("Champ du logiciel"), 220, ceFige),
        ColonneTableau(QStringLiteral("COLONNE"), Traduire("Colonne du fichier"), 280, ceListe),
        ColonneTableau(QStringLiteral("FIXE"), Traduire("Valeur fixe"), 150, ceTexte),
        ColonneTableau(QStringLiteral("CORRESP"), Traduire("Correspondances"), 130, ceFige),
        ColonneTableau(QStringLiteral("EXEMPLE"), Traduire("Ce qui entrera (première ligne)"), 240, ceFige)};
    if (FCharge) {
        const bool enTete = FCaseEnTete->Coche();
        for (int c = 0; c < FTableau.NbColonnes; ++c) {
            TxCodeLibelle e;
            // The entry's code is the zero-based column index as text, the form Cellule returns
            // and EcrireCellule parses. The user sees the label instead: with an empty first row,
            // index 2 has code "2" and reads "colonne 3".
            e.Code = QString::number(c);
            QString l = Rogner(FTableau.Cellule(0, c));
            if (l.isEmpty())
                l = Format(Traduire("colonne %d"), {c + 1});
            const QString suite = Rogner(FTableau.Cellule(1, c));
            // With a header, the first data value, cut to 30 characters, follows the column name
            // to help recognise it. Without one the label is already a data value, so nothing is
            // added.
            if (enTete && FTableau.NbLignes() > 1 && !suite.isEmpty())
                l += QStringLiteral("  (") + suite.left(30) + QLatin1Char(')');
            e.Libelle = l;
            e.Affichage = l;
            cols[cColonne].Elements << e;
        }
    }
    FTab->DefinirColonnes(cols);
    FTab->SetNbLignes(int(FChamps.size()));
    FTab->Rafraichir();
}

// Computes each cell on demand from FChamps, FCorr and FTableau; the screen stores no copy of the
// grid's text. A row outside the field list, or one the mapping does not cover, gives an empty
// text rather than an index error.
QString TxVueImport::Cellule(int ligne, int colonne) const
{
    if (ligne < 0 || ligne >= FChamps.size())
        return {};
    const TxChampImport& ch = FChamps[ligne];
    const bool mappe = ligne < FCorr.Colonnes.size();
    switch (colonne) {
    case cChamp: return ch.Obligatoire ? ch.Libelle + QStringLiteral(" *") : ch.Libelle;
    // -1 marks a field with no file column and shows as blank.
    case cColonne: return mappe && FCorr.Colonnes[ligne] >= 0 ? QString::number(FCorr.Colonnes[ligne]) : QString();
    case cFixe: return ligne < FCorr.Fixes.size() ? FCorr.Fixes[ligne] : QString();
    case cCorresp: {
        const int n = ligne < FCorr.Tables.size() ? TxImport::NbRegles(FCorr.Tables[ligne]) : 0;
        if (n > 0)
            return Format(n == 1 ? Traduire("%d règle") : Traduire("%d règles"), {n});
        return FCharge ? Traduire("double clic…") : QString();
    }
    case cExemple: {
        if (!FCharge || !mappe)
            return {};
        // The first data row is row 1 under a header and row 0 otherwise. A file holding just its
        // header therefore has no example to show.
        const int l = FCaseEnTete->Coche() ? 1 : 0;
        if (l >= FTableau.NbLignes())
            return {};
        // The example goes through the mapping as a whole, not the raw cell, so it reflects the
        // choices made in the row.
        return TxImport::ValeurChamp(FTableau, l, FCorr, FChamps, ch.Cle);
    }
    default: return {};
    }
}

// Stores an edit in FCorr and returns false when it is refused, with a text in message when the
// user needs the reason. Columns other than the two editable ones are refused here too.
bool TxVueImport::EcrireCellule(int ligne, int colonne, const QString& valeur, QString& message)
{
    if (!FCharge || ligne < 0 || ligne >= FChamps.size() || ligne >= FCorr.Colonnes.size())
        return false;
    if (colonne == cColonne) {
        bool ok = false;
        const int n = Rogner(valeur).toInt(&ok);
        // Whatever is not a column of this file unmaps the field. With five columns, "4" is kept,
        // while "5", an empty text or a word gives -1.
        FCorr.Colonnes[ligne] = ok && n >= 0 && n < FTableau.NbColonnes ? n : -1;
    } else if (colonne == cFixe) {
        const QString v = Rogner(valeur);
        // The code is what tells one record from another; the same one on all the rows would merge
        // them. Clearing the fixed value is still accepted.
        if (!v.isEmpty() && FChamps[ligne].Cle == QLatin1String("CODE")) {
            message = Traduire("Une valeur fixe sur le code ferait une seule fiche : laissez la colonne du fichier.");
            return false;
        }
        FCorr.Fixes[ligne] = v;
    } else
        return false;
    // The example column depends on what was just changed, so the grid is redrawn beyond the
    // edited cell.
    FTab->Rafraichir();
    return true;
}

// Fills in the path and nothing more: the file is read when Analyser runs. The filter alternates a
// caption and its patterns, separated by bars.
void TxVueImport::Parcourir()
{
    const QString filtre = Traduire("Classeurs et fichiers texte") + QStringLiteral(" (*.xlsx;*.csv;*.txt)|*.xlsx;*.csv;*.txt|")
                           + Traduire("Tous les fichiers") + QStringLiteral(" (*)|*");
    QString fichier = Rogner(FChFichier->Texte());
    if (DemanderFichierOuvrir(this, Traduire("Le fichier à importer"), filtre, fichier) && !fichier.isEmpty())
        FChFichier->SetTexte(fichier);
}

// Reads the file, guesses the mapping, then applies one remembered for the same headers if there
// is one. It is the step that sets FCharge, on which editing and importing depend.
void TxVueImport::Analyser()
{
    if (FEnCours)
        return;
    const QString chemin = Rogner(FChFichier->Texte());
    if (chemin.isEmpty() || !QFileInfo(chemin).isFile()) {
        Alerter(TraduirePhrase("Choisissez d'abord un fichier."));
        return;
    }
    // Read into a local first: if the reader throws, the method returns with the previous table,
    // path and mapping still in place and consistent with each other.
    TxTableauFichier lu;
    try {
        lu = LireFichierTableau(chemin);
    } catch (const EFichierTableau& e) {
        // The reader's words for too many rows are the stock count's.
        if (e.TropDeLignes)
            AfficherErreur(Format(Traduire("Plus de %d lignes : ce fichier est trop long pour une importation. "
                                           "Découpez-le en plusieurs fichiers, puis importez-les l'un après l'autre."),
                                  {MaxLignesFichierTableau}));
        else
            MontrerException(e, {}, EchecDe(Traduire("La lecture"), TxObjet::Le(Traduire("fichier"))));
        return;
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La lecture"), TxObjet::Le(Traduire("fichier"))));
        return;
    }
    FTableau = lu;
    FFichierAnalyse = chemin;
    // An empty file replaces the previous one and leaves FCharge false, so Importer and the cell
    // edits refuse to run until another file is analysed.
    FCharge = FTableau.NbLignes() > 0;
    if (!FCharge) {
        Alerter(TraduirePhrase("Le fichier est vide."));
        return;
    }
    const TxQuoiImport q = Quoi();
    FChamps = TxImport::Champs(q);
    FCorr = TxImport::Deviner(q, FTableau);
    FCorr.Dimensionner(int(FChamps.size()));
    if (TxImport::RestaurerCorrespondance(q, FTableau, FCorr))
        JournaliserEchange(FJournal, Traduire("Une correspondance retenue sur ce poste pour ces en-têtes a été reprise."));
    FCorr.PremiereLigneEnTete = FCaseEnTete->Coche();
    int reconnus = 0;
    for (int32_t c : FCorr.Colonnes)
        reconnus += c >= 0 ? 1 : 0;
    // The header is not counted as data: 101 rows give 100 with the box ticked, 101 without.
    const int lignes = FTableau.NbLignes() - (FCaseEnTete->Coche() ? 1 : 0);
    FEtiFichier->SetTexte(
        NomFichier() + QStringLiteral(" : ")
        + Denombrer(std::max(lignes, 0), QStringLiteral("%d ligne, "), QStringLiteral("%d lignes, "))
        + Denombrer(FTableau.NbColonnes, QStringLiteral("%d colonne ; "), QStringLiteral("%d colonnes ; "))
        + Denombrer(reconnus, QStringLiteral("%d champ reconnu d'après les en-têtes."),
                    QStringLiteral("%d champs reconnus d'après les en-têtes."))
        + u' '
        + Traduire("Cliquez dans « Colonne du fichier » pour choisir ou changer la colonne d'un champ ; « Valeur fixe » vaut "
                   "pour toutes les lignes ; un double clic dans « Correspondances » remplace une valeur du fichier par une "
                   "autre. Puis « Importer »."));
    ReconstruireTableau();
    // The summary text has just changed and may take more lines, so the grid below it has to be
    // placed again.
    Disposer();
    FBtImporter->setEnabled(true);
}

// Edits the rules of one field as free text, one rule per line. The text is stored whole in
// FCorr.Tables; counting and applying the rules is left to TxImport.
void TxVueImport::EditerRegles(int ligne)
{
    if (!FCharge || ligne < 0 || ligne >= FChamps.size() || ligne >= FCorr.Tables.size())
        return;
    std::unique_ptr<TxFenetreDialogue> f(
        CreerFenetreDialogue(Format(Traduire("Correspondances : %s"), {FChamps[ligne].Libelle}), 560, 420));
    AjouterEtiquette(f.get(),
                     Traduire("Une règle par ligne : la valeur du fichier, le signe =, la valeur dans Zov Rorade. Sans casse "
                              "ni accents. « * » à gauche vaut pour toute autre valeur ; sans règle qui s'applique, la valeur "
                              "du fichier est gardée.")
                         + QLatin1Char('\n') + Traduire("Exemple : Quincaillerie = QUINC"),
                     20, 12, 520, TxRoleTexte::rtFaible);
    auto* memo = xPlacer(new TZov_Memo, f.get(), 20, 92, 520, 260);
    memo->setObjectName(QStringLiteral("Regles"));
    memo->SetTitre(Traduire("Règles"));
    memo->SetTexte(FCorr.Tables[ligne]);
    AjouterBouton(f.get(), Traduire("Annuler"), 320, 366, 100, TxGenreBouton::gbSecondaire)->SetModalResult(mrCancel);
    ToucheEnregistrer(AjouterBouton(f.get(), Traduire("Garder"), 430, 366, 110, TxGenreBouton::gbPrimaire))->SetModalResult(mrOk);
    if (MontrerModal(f.get()) != mrOk)
        return;
    // Reached on « Garder » alone; any other way out leaves the former rules. The memo belongs to
    // the dialog, so its text is taken while f is still alive.
    FCorr.Tables[ligne] = Rogner(memo->Texte());
    FTab->Rafraichir();
}

// Greys the three buttons during a run, alongside the FEnCours test in Analyser and Importer.
// Turning Importer back on without a condition suits its one caller, which gets this far with a
// file loaded.
void TxVueImport::Occuper(bool occupe)
{
    for (TZov_Bouton* b : {FBtImporter, FBtAnalyser, FBtParcourir})
        b->setEnabled(!occupe);
}

// Shows what the dry run found and returns true if the user confirms. The labels are stacked from
// the top, y moving down with each, and the detail grid takes the height left above the buttons.
bool TxVueImport::ConfirmerSynthese(const TxBilanImport& bilan)
{
    std::unique_ptr<TxFenetreDialogue> f(
        CreerFenetreDialogue(Format(Traduire("Synthèse avant l'import : %s"), {TxImport::LibelleQuoi(Quoi())}), 680, 520));
    const int ppp = PixelsParPouce(f.get());
    int y = 14;
    auto etiquette = [&](const QString& texte, TxRoleTexte role) {
        TZov_Etiquette* e = AjouterEtiquette(f.get(), texte, 20, y, 640, role);
        e->SetMultiligne(true);
        // The height is measured in unscaled units, like y, and scaled when the label is resized.
        // A text 48 high moves y by 58; a short one counts for at least 20.
        const int h = std::max(20, HauteurTexte(texte, 640));
        e->resize(zov::Echelle(640, ppp), zov::Echelle(h, ppp));
        y += h + 10;
        return e;
    };
    etiquette(Traduire("Rien n'est encore écrit. Voici ce que l'import fera."), TxRoleTexte::rtFaible);
    etiquette(bilan.Resume(), TxRoleTexte::rtCorps)->setObjectName(QStringLiteral("Resume"));
    if (bilan.NbClientsChanges > 0)
        etiquette(bilan.TexteClientsChanges(), TxRoleTexte::rtCorps)->SetCouleur(Couleurs().Alerte);
    // The lines live in a member because the grid does not hold them: its callbacks fetch them by
    // row number while the dialog is open.
    FSyntheseLignes.clear();
    for (const QString& l : bilan.TexteDetails().split(QStringLiteral("\r\n")))
        if (!l.isEmpty())
            FSyntheseLignes << l;
    if (bilan.NbDetailsOmis > 0)
        etiquette(Format(Traduire("Le détail s'arrête aux %d premières lignes signalées : "), {int(bilan.Details.size())})
                      + Denombrer(bilan.NbDetailsOmis, QStringLiteral("%d autre est comptée ci-dessus, sans être listée."),
                                  QStringLiteral("%d autres sont comptées ci-dessus, sans être listées.")),
                  TxRoleTexte::rtFaible);
    // Number of leading rows to colour as warnings: the listed client changes, plus one row when
    // more changed than are listed. With 50 listed out of 70 that gives 51. This relies on
    // TexteDetails putting them first.
    FSyntheseNbChangements = int(bilan.ClientsChanges.size()) + (bilan.NbClientsChanges > bilan.ClientsChanges.size() ? 1 : 0);
    // The grid ends at 458, just above the buttons at 472: with y at 200 it is 258 high. Below 60
    // it stops shrinking.
    auto* grille = xPlacer(new TZov_Tableau, f.get(), 20, y, 640, std::max(60, 458 - y));
    grille->setObjectName(QStringLiteral("Detail"));
    grille->SetLignesLibres(false);
    grille->SetLectureSeule(true);
    grille->SetMessageVide(Traduire("Aucune ligne signalée."));
    grille->DefinirColonnes({ColonneTableau(QStringLiteral("DETAIL"), Traduire("Détail"), 616, ceFige)});
    grille->OnLireCellule = [this](QObject*, int l, int) { return l >= 0 && l < FSyntheseLignes.size() ? FSyntheseLignes[l] : QString(); };
    grille->OnCouleurLigne = [this](QObject*, int l, TColor& texte) {
        if (l < FSyntheseNbChangements)
            texte = Couleurs().Alerte;
    };
    grille->SetNbLignes(int(FSyntheseLignes.size()));
    // With nothing to create or update there is nothing to confirm: the dialog offers « Fermer »
    // alone and the method returns false, which Importer treats as an abandoned import.
    const bool rien = bilan.NbCreees + bilan.NbMisesAJour == 0;
    if (rien)
        AjouterBouton(f.get(), Traduire("Fermer"), 550, 472, 110, TxGenreBouton::gbPrimaire)->SetModalResult(mrCancel);
    else {
        AjouterBouton(f.get(), Traduire("Annuler"), 430, 472, 110, TxGenreBouton::gbSecondaire)->SetModalResult(mrCancel);
        AjouterBouton(f.get(), Traduire("Importer"), 550, 472, 110, TxGenreBouton::gbPrimaire)->SetModalResult(mrOk);
    }
    return MontrerModal(f.get()) == mrOk && !rien;
}

// Runs TxImport::Importer twice on the same table and mapping: first with true, which writes
// nothing and feeds the synthesis, then with false once the user has confirmed. A failure or a
// refusal at the first stage ends the method before anything is written.
void TxVueImport::Importer()
{
    if (FEnCours || !FCharge || !ExigerDroit(QStringLiteral("ADMIN.IMPORT"), dCreer))
        return;
    // The options are read from the boxes at this point, so a tick changed since the analysis
    // counts, and both passes work with the same values.
    FCorr.PremiereLigneEnTete = FCaseEnTete->Coche();
    FCorr.MettreAJour = FCaseMaj->Coche();
    FCorr.CreerFamilles = FCaseFamilles->Coche();
    // Stops at the first mandatory field left without a source, before any run starts.
    for (const TxChampImport& c : FChamps)
        if (c.Obligatoire && !FCorr.Renseigne(FChamps, c.Cle)) {
            Alerter(Format(Traduire("Dites quelle colonne du fichier porte « %s »."), {c.Libelle}));
            return;
        }
    const TxQuoiImport q = Quoi();
    auto journaliserBilan = [this](const TxBilanImport& b) {
        // Splitting on a run of line-end characters makes "\r\n" one break, so the log gets one
        // entry per line and no blank ones.
        for (const QString& l : b.Texte().split(QRegularExpression(QStringLiteral("[\r\n]+"))))
            if (!Rogner(l).isEmpty())
                JournaliserEchange(FJournal, l);
    };
    TxBilanImport bilan;
    // Holds the failure of either pass until its block has closed. The second pass can use it
    // again because a failed first pass returns earlier, leaving it null here.
    std::exception_ptr echec;
    // What the import writes is checked against this right by the database.
    const TxDroitNomme droit(QStringLiteral("ADMIN.IMPORT"), dCreer);
    // The box comes once the run is over, the failure named.
    auto montrerEchec = [&](const QString& operation) {
        // Rethrowing is how the stored exception becomes a typed reference again. Both places that
        // store one do so from a std::exception handler, so this single handler is enough.
        try {
            std::rethrow_exception(echec);
        } catch (const std::exception& e) {
            MontrerException(e, {}, EchecDe(operation, TxObjet::Le(Format(Traduire("fichier %s"), {NomFichier()}))));
        }
    };
    {
        // The braces bound the run: it ends, with the buttons enabled again, before the error box
        // or the confirmation opens.
        TxRunEchange run(FEnCours);
        Occuper(true);
        JournaliserEchange(FJournal, Format(Traduire("Pré-import de %s depuis %s : rien n'est écrit."), {TxImport::LibelleQuoi(q), NomFichier()}));
        try {
            bilan = TxImport::Importer(q, FTableau, FCorr, true);
            journaliserBilan(bilan);
        } catch (const std::exception& e) {
            echec = std::current_exception();
            JournaliserEchange(FJournal, PhraseAvecRaison(Traduire("Échec"), TexteException(e)));
        }
        Occuper(false);
    }
    if (echec) {
        montrerEchec(Traduire("Le pré-import"));
        return;
    }
    if (!ConfirmerSynthese(bilan)) {
        JournaliserEchange(FJournal, Traduire("Import abandonné : rien n'a été écrit."));
        return;
    }
    {
        TxRunEchange run(FEnCours);
        Occuper(true);
        JournaliserEchange(FJournal, Format(Traduire("Import de %s depuis %s…"), {TxImport::LibelleQuoi(q), NomFichier()}));
        try {
            const TxBilanImport fait = TxImport::Importer(q, FTableau, FCorr, false);
            // Remembered after a real import that did not throw, so a mapping that was abandoned
            // or failed is not offered again. Analyser finds it through RestaurerCorrespondance.
            TxImport::MemoriserCorrespondance(q, FTableau, FCorr);
            journaliserBilan(fait);
            // The tables it wrote may hold many more rows than their
            // statistics say, whatever the file's growth: the engine plans
            // the next reads with fresh ones, recomputed in the background
            // (on a big dossier they take longer than a window may wait).
            // They only speed things up; the import stands without them.
            if (fait.NbCreees + fait.NbMisesAJour > 0) {
                // This inner try keeps a failure here from reaching the outer handler, which would
                // report as failed an import that has already finished.
                try {
                    RecalculerStatistiquesIndexEnFond(TxQuandStatistiques::Toujours);
                } catch (const std::exception& e) {
                    TxConnexion::JournaliserEchec(e, QStringLiteral("Import"));
                }
            }
        } catch (const std::exception& e) {
            echec = std::current_exception();
            JournaliserEchange(FJournal, PhraseAvecRaison(Traduire("Échec"), TexteException(e)));
        }
        // Placed after the handler, so success and failure both give the buttons back.
        Occuper(false);
    }
    if (echec)
        montrerEchec(Traduire("L'import"));
}

// Places all the widgets by hand, from top to bottom, in units that Echelle converts to the
// screen's density. Run it again whenever the window size or the summary text changes, since the
// grid, the button and the log all follow from the summary's height.
void TxVueImport::Disposer()
{
    const int m = Echelle(16);
    const int w = std::max(width() - 2 * m, 0);
    FEtiIntro->setGeometry(m, Echelle(12), w, Echelle(54));
    const int y = Echelle(72), h72 = Echelle(72);
    FListeQuoi->setGeometry(m, y, Echelle(200), h72);
    // The field fills the space before the two buttons. At normal density and a width of 1000, w
    // is 968, the field is 492 wide and ends at 724, and the browse button starts at 734.
    FChFichier->setGeometry(Echelle(232), y, std::max(Echelle(200), w - Echelle(476)), h72);
    // Level with the file field's input box, under its caption.
    FBtParcourir->setGeometry(width() - m - Echelle(250), y + Echelle(22), Echelle(120), Echelle(32));
    FBtAnalyser->setGeometry(width() - m - Echelle(120), y + Echelle(22), Echelle(120), Echelle(32));
    FCaseEnTete->setGeometry(m, Echelle(152), Echelle(300), Echelle(24));
    FCaseMaj->setGeometry(Echelle(326), Echelle(152), Echelle(380), Echelle(24));
    FCaseFamilles->setGeometry(Echelle(716), Echelle(152), std::max(Echelle(120), w - Echelle(700)), Echelle(24));
    // The summary wraps on two or three lines: the grid starts below it, never over it.
    const int largeur96 = std::max(w * 96 / std::max(PixelsParPouce(this), 1), 100);
    // The wrapped height is computed at the unscaled width, then scaled with the rest; an empty
    // summary still keeps one line of 22.
    const int he = std::max(22, HauteurTexte(FEtiFichier->Texte(), largeur96));
    FEtiFichier->setGeometry(m, Echelle(184), w, Echelle(he));
    const int yt = Echelle(184 + he + 6);
    // The grid takes three fifths of the remaining height, less 50 for the button row and its
    // gaps, and the log gets the rest. For a height of 800 and a one-line summary: yt is 212, the
    // grid 293, the log 229. Below the minimum heights, the contents run past the bottom of the
    // window.
    const int ht = std::max(Echelle(160), (height() - yt - m) * 3 / 5 - Echelle(50));
    FTab->setGeometry(m, yt, w, ht);
    const int yb = yt + ht + Echelle(8);
    FBtImporter->setGeometry(m, yb, Echelle(160), Echelle(34));
    const int yj = yb + Echelle(42);
    FJournal->setGeometry(m, yj, w, std::max(Echelle(80), height() - yj - m));
}

void TxVueImport::resizeEvent(QResizeEvent* e)
{
    TxVue::resizeEvent(e);
    Disposer();
}

} // namespace zov
