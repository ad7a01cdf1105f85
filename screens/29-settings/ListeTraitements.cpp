#include "screens/29-settings/ListeTraitements.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "data/lists/Source.h"
#include "report/preview/Editions.h"
#include "report/templates/Catalogue.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/lists/Grille.h"
#include "ui/lists/ReglesCouleur.h"


namespace zov {

namespace {

const QString MessagePasANiveau()
{
    return Traduire("Ce dossier n'est pas à niveau : la table du menu Traitements manque. Mettez-le à niveau dans "
                    "Paramètres ▸ Maintenance de la base.");
}

// The hook may be unset, hence the test before the call. Callers reach this only after the change
// has returned without throwing, so a failed write announces nothing.
void Prevenir()
{
    if (SurTraitementsChanges)
        SurTraitementsChanges();
}

// The page is the Qt parent and so owns the control; callers keep a plain pointer and never delete
// it. The object name is read as Latin-1, so keep it to plain identifiers.
TZov_Champ* NouveauChamp(QWidget* page, const char* nom, const QString& titre, int longueur)
{
    auto* c = new TZov_Champ(page);
    c->setObjectName(QString::fromLatin1(nom));
    c->SetTitre(titre);
    c->SetLongueurMax(longueur);
    return c;
}

TZov_ListeDeroulante* NouvelleListe(QWidget* page, const char* nom, const QString& titre)
{
    auto* l = new TZov_ListeDeroulante(page);
    l->setObjectName(QString::fromLatin1(nom));
    l->SetTitre(titre);
    l->SetAvecVide(false);
    l->SetAvecCode(false);
    return l;
}

} // namespace

// ----- The list ------------------------------------------------------------------------------

TxVueMenuTraitements::TxVueMenuTraitements(QWidget* parent) : TxVueFichier(parent)
{
    // FTableAbsente is set before Construire, because SqlListe and ExecuterAction both branch on
    // it. It is read once here: a table created later is seen only by a new view.
    SetTitre(Traduire("Menu Traitements"));
    FTableAbsente = !TxMenuTraitements::TableExiste();
    Construire();
    if (FTableAbsente)
        Grille()->MessageVide = MessagePasANiveau();
}

QString TxVueMenuTraitements::SqlListe()
{
    // Without the table, the list still needs a query that prepares and has the expected columns.
    // RDB$DATABASE exists in every Firebird database and WHERE 1 = 0 returns no row, so the grid
    // opens empty and shows its message. A column added to the real query below must be added here
    // too, under the same name.
    if (FTableAbsente)
        return QStringLiteral("SELECT CAST(NULL AS INTEGER) AS ID_TRAITEMENT, CAST(NULL AS INTEGER) AS ORDRE, "
                              "CAST(NULL AS VARCHAR(60)) AS LIBELLE, CAST(NULL AS VARCHAR(12)) AS SORTE, "
                              "CAST(NULL AS VARCHAR(60)) AS SORTE_LIB, CAST(NULL AS VARCHAR(250)) AS CIBLE, "
                              "CAST(NULL AS VARCHAR(250)) AS ARGUMENTS, CAST(NULL AS VARCHAR(120)) AS MOTS_CLES, "
                              "CAST(NULL AS BOOLEAN) AS ACTIF FROM RDB$DATABASE WHERE 1 = 0");
    // The labels come from the program, not from the database, so they are written into a CASE as
    // quoted literals: CASE SORTE WHEN 'code' THEN 'label' ... ELSE SORTE END. LitteralSql does
    // the quoting, which matters for labels holding an apostrophe. A code the program does not
    // know falls to ELSE and is shown as it is stored.
    QString cas = QStringLiteral("CASE SORTE");
    for (const TxCodeLibelle& s : TxMenuTraitements::Sortes())
        cas += QStringLiteral(" WHEN ") + LitteralSql(s.Code) + QStringLiteral(" THEN ") + LitteralSql(s.Libelle);
    cas += QStringLiteral(" ELSE SORTE END");
    // Ecrire stores separators with an empty label, so the query gives them a row of dashes to be
    // visible in the list. ID_TRAITEMENT is selected for the row key, which ExecuterAction and
    // SupprimerCle turn back into a number.
    return QStringLiteral("SELECT ID_TRAITEMENT, ORDRE, CASE WHEN SORTE = 'SEPARATEUR' THEN '----------' ELSE LIBELLE END "
                          "AS LIBELLE, SORTE, ")
           + cas + QStringLiteral(" AS SORTE_LIB, CIBLE, ARGUMENTS, MOTS_CLES, ACTIF FROM MENU_TRAITEMENTS");
}

void TxVueMenuTraitements::DefinirColonnes()
{
    // Clearing first lets the columns be defined again without doubling them. The names must match
    // the aliases of both queries in SqlListe; SORTE_LIB is the readable label and SORTE the raw
    // code.
    Source()->ViderColonnes();
    AjouterColonne(QStringLiteral("ORDRE"), Traduire("Ordre"), tcEntier, 60, true, true);
    AjouterColonne(QStringLiteral("LIBELLE"), Traduire("Libellé"), tcTexte, 260, true, true);
    AjouterColonne(QStringLiteral("SORTE_LIB"), Traduire("Sorte"), tcTexte, 170);
    AjouterColonne(QStringLiteral("CIBLE"), Traduire("Cible"), tcTexte, 280);
    AjouterColonne(QStringLiteral("ARGUMENTS"), Traduire("Arguments"), tcTexte, 180);
    AjouterColonne(QStringLiteral("ACTIF"), Traduire("Active"), tcBooleen, 70);
    AjouterColonne(QStringLiteral("MOTS_CLES"), Traduire("Mots-clés"), tcTexte, 180, false);
    AjouterColonne(QStringLiteral("SORTE"), Traduire("Sorte (code)"), tcTexte, 90, false);
}

void TxVueMenuTraitements::DispositionStandard()
{
    // The base layout is applied first, so that the sort and the greying set below are laid over
    // it rather than replaced by it.
    TxVueFichier::DispositionStandard();
    Source()->DefinirTri({{QStringLiteral("ORDRE"), stCroissant}});
    GriserInactifs(Disposition());
    OptionsStandard(2);
}

QString TxVueMenuTraitements::NomSingulier() { return Traduire("entrée du menu Traitements"); }
QString TxVueMenuTraitements::NomPluriel() { return Traduire("entrées du menu Traitements"); }

void TxVueMenuTraitements::AjouterBoutonsActions()
{
    AjouterSeparateur();
    AjouterBouton(QStringLiteral("MONTER"), Traduire("Monter"), GlypheChevronHaut, TxGenreBouton::gbSecondaire);
    AjouterBouton(QStringLiteral("DESCENDRE"), Traduire("Descendre"), GlypheChevronBas, TxGenreBouton::gbSecondaire);
}

// The result tells the caller whether the key was dealt with here, not whether something changed:
// a refused right, a missing row or a failed move also return true. False leaves the key to the
// caller.
bool TxVueMenuTraitements::ExecuterAction(const QString& cle)
{
    // These actions need the table, including some this method does not otherwise handle; without
    // it they end in the message the grid already shows. Other keys go on as usual.
    static const QStringList gardes = {QStringLiteral("NOUVEAU"), QStringLiteral("OUVRIR"), QStringLiteral("SUPPRIMER"),
                                       QStringLiteral("MONTER"), QStringLiteral("DESCENDRE")};
    if (FTableAbsente && gardes.contains(cle)) {
        Alerter(TxPhrase::DuProgramme(Grille()->MessageVide));
        return true;
    }
    if (cle != QLatin1String("MONTER") && cle != QLatin1String("DESCENDRE"))
        return false;
    if (!ExigerDroit(Cle(), dModifier))
        return true;
    const int ligne = Grille()->LigneCourante();
    // An id of 0 stands for no usable row: no current line, a line outside the source, or a key
    // that is not a number, since toInt then gives 0.
    const int id = ligne >= 0 && ligne < Source()->NbLignes() ? CleDeLigne(ligne).toInt() : 0;
    if (id == 0)
        return true;
    try {
        // MONTER passes -1 and DESCENDRE 1. When Deplacer returns false, the list is neither read
        // again nor announced as changed.
        if (!TxMenuTraitements::Deplacer(id, cle == QLatin1String("MONTER") ? -1 : 1))
            return true;
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("Le déplacement"), TxObjet::L(Traduire("entrée"))));
        return true;
    }
    Rafraichir();
    // The refresh can put the entry at another index, so it is found again by its key, not by the
    // old line number. This keeps the cursor on the moved entry, and pressing the button again
    // moves the same one.
    const int i = Source()->IndexDeCle(QString::number(id));
    if (i >= 0)
        Grille()->AllerA(i);
    Prevenir();
    return true;
}

bool TxVueMenuTraitements::SupprimerCle(const QString& cle)
{
    // An exception from Supprimer leaves here before Prevenir and is for the caller to handle.
    TxMenuTraitements::Supprimer(cle.toInt());
    Prevenir();
    return true;
}

// ----- The form ------------------------------------------------------------------------------

TxVueFicheMenuTraitement::TxVueFicheMenuTraitement(QWidget* parent) : TxVueFiche(parent)
{
    SetTitre(Traduire("Fiche entrée du menu Traitements"));
    FPage = AjouterPage(this, Traduire("Général"), 700, 520, GlypheEclair, Qt::ScrollBarAsNeeded);
    FPage->setObjectName(QStringLiteral("PageGeneral"));
    QWidget* p = FPage;

    // Only the kind and the label have a fixed place, in the top row. The controls created below
    // without xPlacer get their position from AdapterChamps, according to the kind.
    FLsSorte = xPlacer(NouvelleListe(p, "LsSorte", Traduire("Sorte d'entrée")), p, 20, 16, 280, 72);
    FLsSorte->Definir(TxMenuTraitements::Sortes());
    // A change of kind only rearranges the form. What was typed in a field now hidden stays there,
    // and Ecrire decides what is kept.
    FLsSorte->OnSelection = [this](QObject*) { AdapterChamps(); };
    FChLibelle = xPlacer(NouveauChamp(p, "ChLibelle", Traduire("Libellé"), 60), p, 320, 16, 360, 72);
    FLsScript = NouvelleListe(p, "LsScript", Traduire("Script d'impression (éditions personnalisées)"));
    FChCible = NouveauChamp(p, "ChCible", Traduire("Cible"), 250);
    FBtParcourir = new TZov_Bouton(p);
    FBtParcourir->setObjectName(QStringLiteral("BtParcourir"));
    FBtParcourir->SetLibelle(Traduire("Parcourir…"));
    FBtParcourir->SetGlyphe(GlypheParcourir);
    FBtParcourir->SetGenre(TxGenreBouton::gbSecondaire);
    FBtParcourir->OnClick = [this](QObject*) { Parcourir(); };
    FLsEcran = NouvelleListe(p, "LsEcran", Traduire("Écran du logiciel"));
    FChArguments = NouveauChamp(p, "ChArguments", Traduire("Arguments"), 250);
    FEtiAide = new TZov_Etiquette(p);
    FEtiAide->setObjectName(QStringLiteral("EtiAide"));
    FEtiAide->SetRole(TxRoleTexte::rtFaible);
    FEtiAide->SetMultiligne(true);
    FChMotsCles = NouveauChamp(p, "ChMotsCles", Traduire("Mots-clés pour la recherche"), 120);
    FCbActif = new TZov_Case(p);
    FCbActif->setObjectName(QStringLiteral("CbActif"));
    FCbActif->SetLibelle(Traduire("Entrée active"));
    RemplirEcrans();
    DefinirTailleNaturelle(720, 600);
    SurveillerControles(FPage);
}

void TxVueFicheMenuTraitement::RemplirEcrans()
{
    // The main window knows the navigation; the screens of the menu itself
    // and of administration are left out there.
    FLsEcran->Vider();
    // With no hook set the list stays empty, and an entry of kind ECRAN has no screen to choose
    // from.
    if (SurEcransDuMenu)
        FLsEcran->Definir(SurEcransDuMenu());
}

// Fills the script list from the current template folder and selects the given code; an empty code
// selects nothing here.
void TxVueFicheMenuTraitement::RemplirScripts(const QString& code)
{
    FLsScript->Vider();
    QVector<report::TxFicheModele> modeles;
    try {
        modeles = report::xListerModeles(report::DossierModelesCourant(), QStringLiteral("TRAIT_LIBRE"));
    } catch (const std::exception&) {
        // A folder that cannot be read counts as an empty one, so the form still opens; a code
        // already stored is added back below.
        modeles.clear();
    }
    bool trouve = false;
    for (const report::TxFicheModele& m : modeles) {
        const QString n = QString::number(m.Numero);
        FLsScript->Ajouter(n, Format(QStringLiteral("%d - %s"), {m.Numero, m.Libelle}));
        trouve = trouve || n == code;
    }
    // A stored script that is no longer in the folder is kept as a choice of its own. For code 12
    // with no template 12, the list gains "12 (absent du dossier)" and selects it, so opening and
    // saving the entry does not lose its target.
    if (!code.isEmpty() && !trouve)
        FLsScript->Ajouter(code, Format(Traduire("%d (absent du dossier)"), {code.toInt()}));
    if (!code.isEmpty())
        FLsScript->ChoisirCode(code);
}

QString TxVueFicheMenuTraitement::SorteChoisie() const
{
    // The other methods compare with upper-case literals, so the code is trimmed and raised here.
    // An empty choice counts as EDITION, which means callers never get an empty kind.
    const QString s = Rogner(FLsSorte->Valeur()).toUpper();
    return s.isEmpty() ? QStringLiteral("EDITION") : s;
}

// Shows, places and explains the controls for the chosen kind. It can run repeatedly, since each
// call sets visibility, positions, captions and help again from scratch.
void TxVueFicheMenuTraitement::AdapterChamps()
{
    const QString s = SorteChoisie();
    const bool sep = s == QLatin1String("SEPARATEUR");
    FChLibelle->setEnabled(!sep);
    FChMotsCles->setEnabled(!sep);
    const bool cible = s == QLatin1String("PROGRAMME") || s == QLatin1String("ADRESSE") || s == QLatin1String("DOCUMENT");
    FLsScript->setVisible(s == QLatin1String("EDITION"));
    FLsEcran->setVisible(s == QLatin1String("ECRAN"));
    FChCible->setVisible(cible);
    FBtParcourir->setVisible(s == QLatin1String("PROGRAMME") || s == QLatin1String("DOCUMENT"));
    FChArguments->setVisible(s == QLatin1String("PROGRAMME"));
    // The variable part starts under the top row: 16 + 72 high + 8 of gap = 96. Each row then
    // takes 80, that is 72 plus 8. For PROGRAMME the target is at 96, the arguments at 176, the
    // help at 256, the keywords at 318 and the check box at 398; for SEPARATEUR the help moves up
    // to 96.
    int y = 96;
    QWidget* p = FPage;
    if (s == QLatin1String("EDITION")) {
        xPlacer(FLsScript, p, 20, y, 660, 72);
        y += 80;
    }
    if (s == QLatin1String("ECRAN")) {
        xPlacer(FLsEcran, p, 20, y, 660, 72);
        y += 80;
    }
    if (cible) {
        // isVisibleTo tells whether the button would show if the page did. isVisible would be
        // false while the form is not yet on screen, and the field would take the full width under
        // the button. With the button, 20 + 540 + 12 + 108 ends at 680, the same right edge as a
        // field 660 wide.
        if (FBtParcourir->isVisibleTo(p)) {
            xPlacer(FChCible, p, 20, y, 540, 72);
            // Level with the field's input box, under its caption.
            xPlacer(FBtParcourir, p, 572, y + 22, 108, 32);
        } else
            xPlacer(FChCible, p, 20, y, 660, 72);
        y += 80;
    }
    if (s == QLatin1String("PROGRAMME")) {
        xPlacer(FChArguments, p, 20, y, 660, 72);
        y += 80;
    }
    // Three lines of help at most, clear of the caption below.
    xPlacer(FEtiAide, p, 20, y, 660, 54);
    y += 62;
    xPlacer(FChMotsCles, p, 20, y, 660, 72);
    y += 80;
    xPlacer(FCbActif, p, 20, y, 320, 28);

    QString aide;
    // One field serves programs, addresses and documents, so its caption and hint are reset before
    // the kind sets its own; otherwise those of the previous kind would remain.
    FChCible->SetTitre(Traduire("Cible"));
    FChCible->SetIndication(QString());
    if (s == QLatin1String("EDITION"))
        aide = FLsScript->NbElements() > 0
                   ? Traduire("L'entrée lance un script d'impression des éditions personnalisées. Ils se créent dans "
                              "Paramètres ▸ Paramétrage des éditions, sous « Éditions personnalisées », et peuvent poser leurs "
                              "questions à l'exécution (Form / demander).")
                   : Traduire("Aucune édition personnalisée dans ce dossier : créez d'abord le script dans Paramètres ▸ "
                              "Paramétrage des éditions, sous « Éditions personnalisées », puis revenez le choisir ici.");
    else if (sep)
        aide = Traduire("Un trait entre deux groupes d'entrées.");
    else if (s == QLatin1String("PROGRAMME")) {
        FChCible->SetTitre(Traduire("Programme (exécutable, script, raccourci)"));
        FChCible->SetIndication(QStringLiteral("/usr/local/bin/mon-traitement"));
        aide = Traduire("Le programme est lancé avec ses arguments. Variables remplacées dans les deux : %DOSSIER% (le code du dossier), %REPERTOIRE% (son répertoire), %BASE% "
                        "(le chemin de la base pour le serveur), %SERVEUR%, %UTILISATEUR% (le code du compte).");
    } else if (s == QLatin1String("ECRAN"))
        aide = Traduire("L'entrée ouvre un écran du logiciel, avec le droit de cet écran.");
    else if (s == QLatin1String("ADRESSE")) {
        FChCible->SetTitre(Traduire("Adresse"));
        FChCible->SetIndication(QStringLiteral("https://…"));
        aide = Traduire("L'adresse s'ouvre dans le navigateur. Les mêmes variables que pour un programme.");
    } else if (s == QLatin1String("DOCUMENT")) {
        FChCible->SetTitre(Traduire("Document (le chemin du fichier)"));
        FChCible->SetIndication(QStringLiteral("/srv/partage/Procedure.pdf"));
        aide = Traduire("Le document s'ouvre avec le programme que le bureau lui associe ; un chemin réseau convient. "
                        "Les mêmes variables que pour un programme.");
    }
    FEtiAide->SetTexte(aide);
}

void TxVueFicheMenuTraitement::Parcourir()
{
    // A filter is a label and its patterns separated by a bar, and pairs follow one another the
    // same way. The first pair for a program lists scripts and executables; the last accepts any
    // file, for programs without an extension.
    const QString tous = Traduire("Tous les fichiers") + QStringLiteral(" (*)|*");
    const QString filtre = SorteChoisie() == QLatin1String("PROGRAMME")
                               ? Traduire("Programmes et scripts")
                                     + QStringLiteral(" (*.sh;*.py;*.pl;*.bin;*.AppImage)|*.sh;*.py;*.pl;*.bin;*.AppImage|")
                                     + tous
                               : tous;
    // The variable carries the current text in and the chosen path out. The field is left alone
    // when the dialog is cancelled or gives an empty path.
    QString fichier = Rogner(FChCible->Texte());
    if (DemanderFichierOuvrir(this, Traduire("Parcourir…"), filtre, fichier) && !fichier.isEmpty())
        FChCible->SetTexte(fichier);
}

void TxVueFicheMenuTraitement::Charger(const QString& cle)
{
    // An empty key or "0" means a new entry, which starts from the values of Nouvelle.
    if (!cle.isEmpty() && cle != QLatin1String("0"))
        FEntree = TxMenuTraitements::Charger(cle.toInt());
    else
        FEntree = TxMenuTraitements::Nouvelle();
    FLsSorte->ChoisirCode(FEntree.Sorte);
    FChLibelle->SetTexte(FEntree.Libelle);
    // Cible has a meaning that depends on the kind: a script number for EDITION, a screen code for
    // ECRAN, otherwise free text. The script list is filled in both branches, so that switching to
    // EDITION later offers the scripts.
    if (FEntree.Sorte.compare(QLatin1String("EDITION"), Qt::CaseInsensitive) == 0) {
        RemplirScripts(FEntree.Cible);
        FChCible->SetTexte(QString());
    } else {
        RemplirScripts(QString());
        FChCible->SetTexte(FEntree.Cible);
    }
    if (FEntree.Sorte == QLatin1String("ECRAN"))
        FLsEcran->ChoisirCode(FEntree.Cible);
    FChArguments->SetTexte(FEntree.Arguments);
    FChMotsCles->SetTexte(FEntree.MotsCles);
    FCbActif->SetCoche(FEntree.Actif);
    // Called last, when the kind is selected and the script list is filled, because the layout and
    // the help are worked out from both.
    AdapterChamps();
}

// Stops at the first problem, puts the focus on the control concerned and returns false. Only the
// controls of the chosen kind are checked, so a hidden field cannot block saving; a separator
// needs nothing.
bool TxVueFicheMenuTraitement::Valider()
{
    const QString s = SorteChoisie();
    if (s != QLatin1String("SEPARATEUR") && Rogner(FChLibelle->Texte()).isEmpty()) {
        FChLibelle->Refuser(Traduire("Le libellé est obligatoire"));
        FChLibelle->Focaliser();
        return false;
    }
    if (s == QLatin1String("EDITION") && FLsScript->Valeur().isEmpty()) {
        Alerter(TraduirePhrase("Choisissez le script d'impression que l'entrée lance."));
        FLsScript->Focaliser();
        return false;
    }
    if ((s == QLatin1String("PROGRAMME") || s == QLatin1String("ADRESSE") || s == QLatin1String("DOCUMENT"))
        && Rogner(FChCible->Texte()).isEmpty()) {
        FChCible->Refuser(Traduire("Dites ce que l'entrée ouvre"));
        FChCible->Focaliser();
        return false;
    }
    if (s == QLatin1String("ECRAN") && FLsEcran->Valeur().isEmpty()) {
        Alerter(TraduirePhrase("Choisissez l'écran que l'entrée ouvre."));
        FLsEcran->Focaliser();
        return false;
    }
    return true;
}

QString TxVueFicheMenuTraitement::Ecrire()
{
    // Works on a copy, so that what the form does not show is kept from the loaded entry, and
    // FEntree stays as it was if saving throws.
    TxTraitementMenu e = FEntree;
    const QString s = SorteChoisie();
    e.Sorte = s;
    e.Libelle = Rogner(FChLibelle->Texte());
    // The target is taken from the control that belongs to the kind. A path typed before switching
    // from PROGRAMME to ECRAN is therefore dropped in favour of the screen's code, and the
    // arguments are emptied below.
    if (s == QLatin1String("EDITION"))
        e.Cible = FLsScript->Valeur();
    else if (s == QLatin1String("ECRAN"))
        e.Cible = FLsEcran->Valeur();
    else if (s == QLatin1String("SEPARATEUR"))
        e.Cible.clear();
    else
        e.Cible = Rogner(FChCible->Texte());
    e.Arguments = s == QLatin1String("PROGRAMME") ? Rogner(FChArguments->Texte()) : QString();
    e.MotsCles = Rogner(FChMotsCles->Texte());
    e.Actif = FCbActif->Coche();
    // The label and keywords are only disabled for a separator, not emptied, so text left in them
    // has to be cleared before saving.
    if (s == QLatin1String("SEPARATEUR")) {
        e.Libelle.clear();
        e.MotsCles.clear();
    }
    TxMenuTraitements::Enregistrer(e);
    // The title and subtitle read FEntree, so it takes the saved values before the change is
    // announced.
    FEntree = e;
    Prevenir();
    return QString::number(FEntree.Id);
}

bool TxVueFicheMenuTraitement::SupprimerFiche()
{
    TxMenuTraitements::Supprimer(FEntree.Id);
    Prevenir();
    return true;
}

QString TxVueFicheMenuTraitement::TitreFiche()
{
    // The title follows the entry last loaded or saved, not the text being typed. The separator is
    // tested before the label is used, since its label is saved empty.
    if (!FEntree.Existant)
        return Traduire("Nouvelle entrée du menu Traitements");
    if (FEntree.EstSeparateur())
        return Traduire("Séparateur");
    return FEntree.Libelle;
}

QString TxVueFicheMenuTraitement::SousTitreFiche()
{
    QString s = TxMenuTraitements::LibelleSorte(FEntree.Sorte);
    // The target is shown as stored, so for an EDITION entry the kind is followed by the script's
    // number, as in "  -  12".
    if (!FEntree.Cible.isEmpty() && !FEntree.EstSeparateur())
        s += QStringLiteral("  -  ") + FEntree.Cible;
    return s;
}

TxObjet TxVueFicheMenuTraitement::Designation() { return TxObjet::L(Traduire("entrée du menu Traitements"), true); }

} // namespace zov
