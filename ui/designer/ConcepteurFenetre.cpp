// The designer window's life: opening, the refresh after a model change,
// the message bar, the guarded actions and modal steps, and the question
// asked before unsaved work is left.
#include "core/Types.h"
#include "ui/designer/BoiteConcepteur.h"
#include "ui/designer/Concepteur.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "platform/rtl/Exception.h"
#include "report/designer/ReglagesConcepteur.h"
#include "report/preview/Passerelle.h"
#include "report/templates/Catalogue.h"
#include "report/templates/EcritureModele.h"
#include "report/templates/Modele.h"
#include "ui/designer/Libelle.h"
#include "ui/designer/Parametrages.h"
#include "ui/designer/Versions.h"
#include "ui/forms/CrochetEditions.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Theme.h"
#include "ui/impression/Apercu.h"
#include "ui/impression/BarreEdition.h"
#include "ui/impression/FenetresEdition.h"
#include "ui/impression/VueApercu.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QBoxLayout>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace zov {

TFConcepteur::TFConcepteur() : TxFenetreDialogue(nullptr)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setObjectName(QStringLiteral("concepteur"));
    HabillerFenetre(this, Hex(0xFFFFFF));
    FMesure = std::make_unique<report::TxMesure>();
    const report::TxReglagesConcepteur r = report::LireReglagesConcepteur(report::FichierReglagesConcepteur(), 100, 50, 400);
    FZoom = r.Zoom;
    FZoomLargeur = r.Largeur;
    FReglagesGardes = r;
    Construire();
    // Enter gives nothing: the page keeps its keys
    SetTag(0);
    // ConfirmerAbandon may save, ask or keep a copy, so its answer must be obtained once per
    // closing. A yes is held in a property for the second request; a no is stored as false and the
    // next attempt asks again.
    OnPeutFermer = [this] {
        // A window being destroyed must not open a question.
        if (FDetruit)
            return true;
        // the dialog's closing asks twice (close, then done): one question
        if (property("zovFermetureAccordee").toBool())
            return true;
        const bool ok = ConfirmerAbandon();
        setProperty("zovFermetureAccordee", ok);
        // The zero timer fires when the event loop runs again, after the current closing steps.
        // Without it, a window that stayed open would later close with no question about newer
        // changes.
        if (ok)
            QTimer::singleShot(0, this, [this] { setProperty("zovFermetureAccordee", false); });
        return ok;
    };
}

// The flag goes up first so that late callbacks such as Actualiser and SelectionChangee return at
// once. The model's callbacks are then cut, and the views go before the model they were built
// from.
TFConcepteur::~TFConcepteur()
{
    FDetruit = true;
    if (FVueApercu)
        FVueApercu->Oublier();
    if (FConcepteur) {
        FConcepteur->SetOnChange(nullptr);
        FConcepteur->SetOnSelection(nullptr);
    }
    FPageVue.reset();
    FVue.reset();
    FConcepteur.reset();
}

bool TFConcepteur::Concevoir(const report::TxContexteEdition& contexte, const QString& fichier, const QString& typeEdition,
                             const QString& libelleType)
{
    return Concevoir(contexte, fichier, typeEdition, libelleType, 0);
}

// Runs the window modally and returns whether something was saved during the session, even if
// later changes were given up. An error while loading leaves through here before the window is
// shown, and the unique_ptr destroys it.
bool TFConcepteur::Concevoir(const report::TxContexteEdition& contexte, const QString& fichier, const QString& typeEdition,
                             const QString& libelleType, int32_t ligneScript)
{
    std::unique_ptr<TFConcepteur> f(new TFConcepteur);
    f->Preparer(contexte, fichier, typeEdition, libelleType, false);
    // Must be set before the window is shown, because the first showEvent reads it. A negative
    // line counts as none.
    f->FLigneAOuvrir = std::max(0, ligneScript);
    f->setWindowState(Qt::WindowMaximized);
    MontrerModal(f.get());
    return f->FEnregistre;
}

// Opens with no template at all; the list, queued by the first showEvent, supplies one.
void TFConcepteur::OuvrirSurLaListe(const report::TxContexteEdition& contexte)
{
    std::unique_ptr<TFConcepteur> f(new TFConcepteur);
    f->Preparer(contexte, {}, {}, {}, true);
    f->FListeAOuvrir = true;
    f->setWindowState(Qt::WindowMaximized);
    f->Repeindre();
    MontrerModal(f.get());
}

// Sets up the context and the model before the first display. The callbacks are in place before
// anything loads, and a blank file name starts a new template.
void TFConcepteur::Preparer(const report::TxContexteEdition& contexte, const QString& fichier, const QString& type,
                            const QString& libelle, bool surLaListe)
{
    FContexte = contexte;
    xRappelsParDefaut(FContexte);
    // Comes after xRappelsParDefaut so that it wraps the form callback that call leaves in the
    // context.
    MemoriserFormulaire();
    FConcepteur = std::make_unique<report::TxConcepteur>();
    FConcepteur->SetRappelDeverrouillage(FContexte.RappelDeverrouillage);
    FConcepteur->SetOnChange([this] { Actualiser(); });
    FConcepteur->SetOnSelection([this] { SelectionChangee(); });
    if (!surLaListe) {
        if (!Rogner(fichier).isEmpty()) {
            FConcepteur->Charger(Rogner(fichier), FContexte.DossierModeles);
            FConcepteur->SetLibelleTypeEdition(
                LibelleTypeEdition(FConcepteur->Modele()->TypeEdition, type, libelle, FContexte.TypesEdition));
        } else {
            FConcepteur->Nouveau(type, libelle, FContexte.DossierModeles);
        }
    }
    // Called in both cases: with no template it greys the menus and lays out an empty window.
    Actualiser();
    if (!surLaListe) {
        // Both calls write to the single message bar, so a fingerprint warning, coming last,
        // replaces the notice about zones outside the blocks.
        SignalerHorsBloc();
        LireEmpreinte();
    }
}

// Starts from an empty fingerprint, so a failed reading never leaves the previous file's value in
// place. The menus are refreshed after the value is settled.
void TFConcepteur::LireEmpreinte()
{
    FEmpreinte = {};
    if (FConcepteur && !FConcepteur->Fichier().isEmpty()) {
        try {
            FEmpreinte = report::EmpreinteModele(FConcepteur->Fichier());
        } catch (const Exception& e) {
            AfficherMessage(TexteException(e), true);
        }
    }
    if (!FEmpreinte.Utilisable())
        AfficherMessage(report::TexteEmpreinte(FEmpreinte, FConcepteur->Modele() ? FConcepteur->Modele()->Libelle : QString())
                            + u' '
                            + Traduire("Paramétrage ▸ Accepter le fichier le reprend tel qu'il est ; l'enregistrer le "
                                       "reprend tel que le concepteur le montre."),
                        true);
    ActualiserMenus();
}

// Applies to a named file whose fingerprint is not usable; otherwise it returns silently. The
// right is checked before the question is asked.
void TFConcepteur::AccepterFichier()
{
    ValiderEnPlace();
    if (!FConcepteur || FConcepteur->Fichier().isEmpty() || FEmpreinte.Utilisable())
        return;
    if (!ExigerDroit(QStringLiteral("ADMIN.EDITIONS"), dModifier))
        return;
    bool oui = false;
    SousModale([&] {
        oui = DemanderConfirmation(
            Format(Traduire("Accepter le fichier %s tel qu'il est ? Il s'imprimera de nouveau avec ce qu'il porte "
                            "aujourd'hui ; le journal garde qui l'a accepté et quand."),
                   {FConcepteur->Fichier()}),
            FConcepteur->TitreFenetre(), false, sqQuestion);
    });
    if (!oui)
        return;
    // If the acceptance throws, FEmpreinte keeps its unusable value and the command can be tried
    // again.
    Tenter([this] {
        report::AccepterModele(FConcepteur->Fichier());
        LireEmpreinte();
        AfficherMessage(Format(Traduire("Fichier accepté : %s s'imprime de nouveau."), {FConcepteur->Fichier()}), false);
    });
}

// Replaces the form callback in FContexte with one that remembers the answers. Importing, opening
// another template or restoring a version clears them.
void TFConcepteur::MemoriserFormulaire()
{
    if (!FContexte.RappelFormulaire)
        return;
    // The original is copied first; reading it from FContexte inside the lambda would make the
    // lambda call itself.
    const report::TxRappelFormulaire demander = FContexte.RappelFormulaire;
    // a template run several times while the window is open asks once
    FContexte.RappelFormulaire = [this, demander](const QString& titre, const QVector<report::TxDemande>& demandes,
                                                  report::TxValeurs& valeurs) {
        // The answers are reused while their number matches the questions: with three answers
        // kept, a template now asking four shows the form again.
        if (FFormulaireSaisi && FReponses.size() == demandes.size()) {
            valeurs = FReponses;
            return true;
        }
        // A cancelled form stores nothing, so the next run asks again.
        if (!demander(titre, demandes, valeurs))
            return false;
        FReponses = valeurs;
        FFormulaireSaisi = true;
        return true;
    };
}

// Rebuilds all that shows the model, and runs as its change callback. Without a template it clears
// the title, menus and page and stops there.
void TFConcepteur::Actualiser()
{
    if (!FConcepteur || FDetruit)
        return;
    // The page view is built from a pointer to FVue, so it is dropped first, here and wherever
    // both go. Neither is kept across a change, since they describe the earlier state of the
    // model.
    FPageVue.reset();
    FVue.reset();
    if (!FConcepteur->Modele()) {
        setWindowTitle(Traduire("Paramétrage"));
        GriserMenus(true);
        Disposer();
        Repeindre();
        return;
    }
    GriserMenus(false);
    // the zone being typed into is gone (an undo): the typing closes unwritten
    if (FEnPlaceActif && !FEnPlaceNouveau && !FConcepteur->Zone(FEnPlaceRef))
        AnnulerEnPlace();
    // If either view fails, both are dropped and the error is shown. The layout, bars and palettes
    // below still refresh, so the window stays usable for undoing the change.
    try {
        FVue = std::make_unique<report::TxVueConcepteur>(FConcepteur->Vue(FMesure.get()));
        FPageVue = PageDuConcepteur(FVue.get(), FConcepteur->Modele(), FMesure.get(), DossierImages());
    } catch (const Exception& e) {
        FPageVue.reset();
        FVue.reset();
        AfficherMessage(TexteException(e), true);
    }
    setWindowTitle(FConcepteur->TitreFenetre());
    Disposer();
    ActualiserBarre();
    ActualiserEtat();
    ActualiserPalettes();
    Repeindre();
    ProgrammerApercu();
}

// A selection leaves the template as it was, so the views are kept and the page is just repainted.
// FSelectionDeLApercu does not survive this call; code that wants it true must set it afterwards.
void TFConcepteur::SelectionChangee()
{
    if (FDetruit)
        return;
    FSelectionDeLApercu = false;
    ActualiserBarre();
    ActualiserPalettes();
    ActualiserEtat();
    if (FPage)
        FPage->update();
}

// 96 pixels per inch is the 100 % scale, so a screen at 144 gives 1.5. A zero or negative reading
// falls back to 1, which keeps sizes from collapsing.
double TFConcepteur::EchelleDpi() const
{
    const double e = PixelsParPouce(this) / 96.0;
    return e > 0 ? e : 1;
}

// Turns a size given for 100 % into screen pixels: 24 becomes 36 at a scale of 1.5.
int TFConcepteur::Px(double valeur) const { return ArrondiPair(valeur * EchelleDpi()); }

// The context's template folder wins, then the folder of the open file. A new template with
// neither gives an empty string.
QString TFConcepteur::DossierImages() const
{
    const QString d = Rogner(FContexte.DossierModeles);
    if (!d.isEmpty())
        return d;
    return FConcepteur && !FConcepteur->Fichier().isEmpty() ? QFileInfo(FConcepteur->Fichier()).path() : QString();
}

QWidget* TFConcepteur::Page() const { return FPage; }
QWidget* TFConcepteur::Regle() const { return FRegle; }
QWidget* TFConcepteur::Marge() const { return FMarge; }
QWidget* TFConcepteur::BarreMessage() const { return FBoiteMessage; }
// Tests isHidden rather than isVisible, because messages can be set while the window itself is not
// yet on screen.
bool TFConcepteur::MessageVisible() const { return FBoiteMessage && !FBoiteMessage->isHidden(); }

QString TFConcepteur::TexteEtat(int panneau) const
{
    return panneau >= 0 && panneau < 3 && FEtats[panneau] ? FEtats[panneau]->Texte() : QString();
}

// The bar holds one message, and a new one replaces the old. Its height depends on the width, so
// resizeEvent calls this again with the same text; 1100 stands in while there is no width.
void TFConcepteur::AfficherMessage(const QString& texte, bool erreur)
{
    FMessage = texte;
    FMessageErreur = erreur;
    FSurvolFermer = false;
    const int largeur = width() > 0 ? width() : Px(1100);
    FBoiteMessage->setFixedHeight(HauteurBandeau(largeur, texte, EchelleDpi()));
    FBoiteMessage->show();
    FBoiteMessage->update();
}

void TFConcepteur::MasquerMessage()
{
    FBoiteMessage->hide();
    FMessage.clear();
}

void TFConcepteur::PeindreMessage(QPainter& p, const QRect& r)
{
    PeindreBandeau(p, r, FMessage, FMessageErreur, FSurvolFermer, EchelleDpi(), true);
}

// Turns an Exception into a red message and carries on; other exception types pass through.
// Nothing is rolled back and the rest of the action is skipped, so callers set a success flag
// inside the action, right after the step that matters.
void TFConcepteur::Tenter(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Exception& e) {
        AfficherMessage(TexteException(e), true);
    }
}

// Wraps a step that opens a dialog: the palettes are hidden and FEnModale is raised, which also
// refuses drops, until the step ends.
void TFConcepteur::SousModale(const std::function<void()>& action)
{
    const QVector<QWidget*> palettes = CacherPalettes();
    FEnModale = true;
    const auto fin = [this, palettes] {
        FEnModale = false;
        // The window may have been closed while the dialog was open; its palettes must not come
        // back then.
        if (FDetruit || isHidden())
            return;
        for (QWidget* p : palettes)
            p->show();
        raise();
        activateWindow();
        setFocus();
    };
    // The same restoring runs on success and on failure, so an exception cannot leave the palettes
    // hidden or the flag raised.
    try {
        action();
    } catch (...) {
        fin();
        throw;
    }
    fin();
}

// With nothing to report, the message already shown stays.
void TFConcepteur::SignalerHorsBloc()
{
    if (!FConcepteur)
        return;
    const QString t = TexteHorsBloc(FConcepteur->ZonesHorsBloc(), FConcepteur->DetailHorsBloc());
    if (!t.isEmpty())
        AfficherMessage(t, false);
}

// The typing is written first so that it is part of the file. A template with no file yet goes
// through EnregistrerSous.
void TFConcepteur::Enregistrer()
{
    ValiderEnPlace();
    if (!FConcepteur || !FConcepteur->Modele())
        return;
    if (FConcepteur->Fichier().isEmpty()) {
        EnregistrerSous();
        return;
    }
    Tenter([this] {
        FConcepteur->Enregistrer();
        // Set as soon as the file is written, so a failure in the steps below does not hide the
        // save from the caller of Concevoir. The fingerprint is then read again because the file
        // has just changed.
        FEnregistre = true;
        FEmpreinte = report::EmpreinteModele(FConcepteur->Fichier());
        AfficherMessage(Format(Traduire("Paramétrage enregistré : %s"), {FConcepteur->Fichier()}), false);
        Actualiser();
    });
}

// Returns false for a cancelled dialog, a blank label or a failed write.
bool TFConcepteur::EnregistrerSous()
{
    ValiderEnPlace();
    if (!FConcepteur || !FConcepteur->Modele())
        return false;
    QString libelle = FConcepteur->Modele()->Libelle;
    bool ok = false;
    SousModale([&] { ok = TFLibelle::Demander(Traduire("Enregistrer sous"), Traduire("Libellé du paramétrage :"), libelle, false); });
    if (!ok || Rogner(libelle).isEmpty())
        return false;
    // The folder is the first that is not blank among the model's, the context's and that of the
    // current file.
    QString dossier = Rogner(FConcepteur->DossierModeles());
    if (dossier.isEmpty())
        dossier = Rogner(FContexte.DossierModeles);
    if (dossier.isEmpty() && !FConcepteur->Fichier().isEmpty())
        dossier = QFileInfo(FConcepteur->Fichier()).path();
    bool fait = false;
    Tenter([&] {
        const QString fichier = FConcepteur->EnregistrerSous(dossier, libelle);
        FEnregistre = true;
        // Raised right after the write: if reading the fingerprint or refreshing fails later, the
        // result is still true.
        fait = true;
        FEmpreinte = report::EmpreinteModele(fichier);
        AfficherMessage(Format(Traduire("Paramétrage enregistré : %s"), {fichier}), false);
        Actualiser();
    });
    return fait;
}

// When SurChoisirFichier is set it replaces the system dialogs. Otherwise an absolute proposal is
// used as given, while a bare name, as Exporter passes, is placed in the documents folder.
QString TFConcepteur::ChoisirFichier(bool exporter, const QString& propose)
{
    if (SurChoisirFichier)
        return SurChoisirFichier(this, exporter, propose);
    const QString filtre = Traduire("Paramétrages (*.modele)");
    // From the person's documents, never the program's working folder.
    const QString depart = QDir::isAbsolutePath(propose) ? propose : QDir(DossierDocuments()).filePath(propose);
    return exporter ? QFileDialog::getSaveFileName(this, Traduire("Exporter le paramétrage"), depart, filtre)
                    : QFileDialog::getOpenFileName(this, Traduire("Importer un paramétrage"), depart, filtre);
}

// Brings in a template as unsaved work. The file is read in full before the model is touched, so
// an unreadable one leaves the current template as it was.
void TFConcepteur::Importer()
{
    if (!ConfirmerAbandon())
        return;
    QString f;
    SousModale([&] { f = ChoisirFichier(false, FContexte.DossierModeles); });
    if (f.isEmpty())
        return;
    Tenter([&] {
        // Read before the model is replaced: the import takes the print type of the template it
        // replaces, and keeps its own when there is none.
        const QString type = FConcepteur->Modele() ? FConcepteur->Modele()->TypeEdition : QString();
        std::unique_ptr<report::TxModele> m = report::LireModele(f);
        if (!type.isEmpty())
            m->TypeEdition = type;
        m->Numero = 0;
        const QString libelle = m->Libelle;
        const QString texte = TexteModele(*m);
        m.reset();
        // The model is loaded from text, with no file given, and the label is then set again
        // through the header unless the template is locked.
        FConcepteur->ChargerTexte(texte, {});
        report::TxEnteteModele e = FConcepteur->Entete();
        e.Libelle = libelle;
        if (!FConcepteur->Verrouille())
            FConcepteur->DefinirEntete(e);
        // The remembered answers belonged to the previous template's form.
        FFormulaireSaisi = false;
        FReponses.clear();
        AfficherMessage(Traduire("Paramétrage importé : enregistrez-le pour le garder."), false);
        Actualiser();
    });
}

// Writes a copy of the template as it stands now, saved or not. Neither FEnregistre nor the
// fingerprint changes.
void TFConcepteur::Exporter()
{
    ValiderEnPlace();
    if (!FConcepteur || !FConcepteur->Modele())
        return;
    const QString libelle = FConcepteur->Modele()->Libelle;
    QString f;
    SousModale([&] { f = ChoisirFichier(true, libelle.isEmpty() ? QString() : NomExport(libelle)); });
    if (f.isEmpty())
        return;
    // The existence test matters because canonicalFilePath is empty for a missing file; two
    // missing files would otherwise compare as the same one.
    Tenter([&] {
        // the template's own file, even through a link, is not written over
        if (!FConcepteur->Fichier().isEmpty() && QFileInfo::exists(f)
            && QFileInfo(f).canonicalFilePath() == QFileInfo(FConcepteur->Fichier()).canonicalFilePath())
            throw report::ExReport(Traduire("Exporter : le fichier choisi est le paramétrage lui-même"));
        report::RemplacerOctets(f, TexteModele(*FConcepteur->Modele()).toUtf8());
        AfficherMessage(Format(Traduire("Paramétrage exporté : %s"), {f}), false);
    });
}

// Lets the user pick another template. The file and type go into a copy of the context, so
// FContexte keeps what the caller gave.
void TFConcepteur::OuvrirLaListe()
{
    ValiderEnPlace();
    const bool vide = !FConcepteur || !FConcepteur->Modele();
    report::TxContexteEdition c = FContexte;
    if (!vide) {
        c.FichierModele = FConcepteur->Fichier();
        c.TypeEdition = FConcepteur->Modele()->TypeEdition;
    }
    bool ok = false;
    report::TxNoeudParametrage noeud;
    // The errors are caught inside the modal step; a failed list leaves ok false, as a cancelled
    // one does.
    SousModale([&] { Tenter([&] { ok = TFParametrages::Choisir(c, this, !vide, noeud); }); });
    // IssueListe weighs an empty window against the choice made: 2 closes the designer, 1 leaves
    // it as it is, and the rest opens the chosen entry.
    switch (IssueListe(vide, ok)) {
    case 2:
        close();
        return;
    case 1:
        return;
    default:
        break;
    }
    // An empty window has no work to lose, so the question is skipped.
    if (vide || ConfirmerAbandon())
        OuvrirParametrage(noeud.Fichier, noeud.TypeEdition, noeud.LibelleType);
}

// Loads as Preparer does, but inside Tenter, since the window is already open. If loading throws,
// the steps after it are skipped and the remembered answers stay.
void TFConcepteur::OuvrirParametrage(const QString& fichier, const QString& typeEdition, const QString& libelleType)
{
    Tenter([&] {
        if (!Rogner(fichier).isEmpty()) {
            FConcepteur->Charger(Rogner(fichier), FContexte.DossierModeles);
            FConcepteur->SetLibelleTypeEdition(
                LibelleTypeEdition(FConcepteur->Modele()->TypeEdition, typeEdition, libelleType, FContexte.TypesEdition));
        } else {
            FConcepteur->Nouveau(typeEdition, libelleType, FContexte.DossierModeles);
        }
        FFormulaireSaisi = false;
        FFormulaireRefuseACote = false;
        FReponses.clear();
        // The old message goes before the refresh, so that whatever the next three calls report
        // remains visible.
        MasquerMessage();
        Actualiser();
        SignalerHorsBloc();
        LireEmpreinte();
    });
}

// Previews the model in memory, typing included, without saving it. A data source is required.
void TFConcepteur::Apercu()
{
    ValiderEnPlace();
    if (!FConcepteur || !FConcepteur->Modele())
        return;
    if (!FContexte.Source) {
        AfficherMessage(Traduire("Aperçu : l'application n'a donné aucune source de données."), true);
        return;
    }
    SousModale([this] {
        Tenter([this] {
            // A template opened without its document or its screen previews on the dossier's latest rows.
            report::TxContexteEdition c;
            if (const QString refus = PreparerApercu(c, true); !refus.isEmpty()) {
                AfficherMessage(refus, true);
                return;
            }
            // The text is passed as a function, so each call gets the model's text at that moment.
            // The second function takes a script line and opens the editor on it.
            TFApercu::MontrerConception([this] { return FConcepteur->Texte(); }, c,
                                        [this](int32_t ligne) {
                                            OuvrirScript(ligne);
                                            return false;
                                        },
                                        this);
        });
    });
}

// Returns the reason for a refusal, empty when the preview can run; contexte is filled in both
// cases. The result, refusals included, is kept for the current print type until the type changes
// or renouveler is true. Needs a loaded template.
QString TFConcepteur::PreparerApercu(report::TxContexteEdition& contexte, bool renouveler)
{
    const QString type = FConcepteur->Modele()->TypeEdition;
    if (renouveler || !FApercuPrepare || !report::MemeTexteSansCasse(type, FTypeApercu)) {
        // Lowered before the preparation, so that if it throws the next call starts over instead
        // of using a half-filled context.
        FApercuPrepare = false;
        FContexteApercu = FContexte;
        FRefusApercu = PreparerApercuModele(FContexteApercu, type);
        FTypeApercu = type;
        FApercuPrepare = true;
    }
    contexte = FContexteApercu;
    return FRefusApercu;
}

// Works on a saved file; a template without one gets a message instead.
void TFConcepteur::Versions()
{
    ValiderEnPlace();
    if (!FConcepteur || !FConcepteur->Modele())
        return;
    if (FConcepteur->Fichier().isEmpty()) {
        AfficherMessage(Traduire("Versions : ce paramétrage n'a pas encore été enregistré (Enregistrer sous)."), false);
        return;
    }
    bool restaure = false;
    SousModale([&] { Tenter([&] { restaure = TFVersions::Montrer(FConcepteur.get()); }); });
    if (restaure) {
        FEnregistre = true;
        FFormulaireSaisi = false;
        FReponses.clear();
        // Reading the fingerprint has its own Tenter, so a failure there does not skip the menus.
        Tenter([this] { FEmpreinte = report::EmpreinteModele(FConcepteur->Fichier()); });
        ActualiserMenus();
        AfficherMessage(Traduire("Version restaurée : le paramétrage d'avant est gardé en version (Paramétrage ▸ Versions…)."),
                        false);
    }
}

// True means the current work may be left. An unmodified template passes without a question; yes
// saves, and no goes on to keep a copy aside.
bool TFConcepteur::ConfirmerAbandon()
{
    ValiderEnPlace();
    if (!FConcepteur || !FConcepteur->Modele() || !FConcepteur->Modifie())
        return true;
    const QString f = FConcepteur->FichierAbandon(FContexte.DossierModeles);
    const int32_t d = DestinationAbandon(f);
    const bool nomme = !FConcepteur->Fichier().isEmpty();
    bool oui = false;
    SousModale([&] {
        oui = DemanderConfirmation(TxPhrase::DuProgramme(QuestionAbandon(nomme, d)), FConcepteur->TitreFenetre(), false, sqQuestion);
    });
    if (oui) {
        if (!nomme) {
            EnregistrerSous();
            // The model's state decides, not the dialog's result: cancelling the save leaves the
            // template modified and the window open.
            return !FConcepteur->Fichier().isEmpty() && !FConcepteur->Modifie();
        }
        Enregistrer();
        // Enregistrer shows its errors instead of throwing them, so a failed save is recognised by
        // the template still being modified.
        return !FConcepteur->Modifie();
    }
    return GarderAbandonAvantDeQuitter();
}

// Runs after a no to saving. With no change to keep, or no place to keep it, leaving is allowed at
// once.
bool TFConcepteur::GarderAbandonAvantDeQuitter()
{
    if (!FConcepteur->Modele() || !FConcepteur->Modifie()
        || Rogner(FConcepteur->FichierAbandon(FContexte.DossierModeles)).isEmpty())
        return true;
    try {
        FConcepteur->GarderAbandon(FContexte.DossierModeles);
        return true;
    } catch (const Exception& e) {
        // The copy could not be written, so leaving now would lose the work; the user decides.
        bool quitter = false;
        SousModale([&] {
            quitter = DemanderConfirmation(TexteAbandonImpossible(e.Message()), FConcepteur->TitreFenetre(), true,
                                           sqAlerte);
        });
        return quitter;
    }
}

void TFConcepteur::showEvent(QShowEvent* e)
{
    TxFenetreDialogue::showEvent(e);
    if (!FPremierAffichage)
        return;
    // Lowered at once, so showing the window again later does not reopen the list or the script.
    FPremierAffichage = false;
    // the list or the script editor opens once the window is on screen
    if (FListeAOuvrir)
        QMetaObject::invokeMethod(this, [this] { OuvrirListeDifferee(); }, Qt::QueuedConnection);
    if (FLigneAOuvrir > 0)
        QMetaObject::invokeMethod(this, [this] { OuvrirScriptDiffere(); }, Qt::QueuedConnection);
    Disposer();
}

// The flag stays true while the list is open and drops on both ways out. The list can also close
// the designer, hence the test before repainting.
void TFConcepteur::OuvrirListeDifferee()
{
    if (!FListeAOuvrir || FDetruit)
        return;
    try {
        OuvrirLaListe();
    } catch (...) {
        FListeAOuvrir = false;
        throw;
    }
    FListeAOuvrir = false;
    if (!FDetruit)
        Repeindre();
}

void TFConcepteur::OuvrirScriptDiffere()
{
    // The line is taken and cleared before the editor opens, so a second call has nothing to open.
    const int32_t ligne = FLigneAOuvrir;
    FLigneAOuvrir = 0;
    if (ligne > 0 && FConcepteur && !FDetruit)
        OuvrirScript(ligne);
}

// Resizes can arrive before Preparer has made the model, and are then left to the base class. The
// typing is ended because the box was placed for the old layout, and the message is set again for
// its new height.
void TFConcepteur::resizeEvent(QResizeEvent* e)
{
    TxFenetreDialogue::resizeEvent(e);
    if (!FConcepteur)
        return;
    ValiderEnPlace();
    Disposer();
    if (MessageVisible())
        AfficherMessage(FMessage, FMessageErreur);
}

// Connects the designer to the two hooks through which other code opens it. RetirerConcepteur
// clears the same two, so a hook added here must be cleared there.
void InstallerConcepteur()
{
    SurConcevoir = [](const report::TxContexteEdition& contexte, const QString& fichier, const QString& type,
                      const QString& libelle, int32_t ligne) {
        return TFConcepteur::Concevoir(contexte, fichier, type, libelle, ligne);
    };
    // The settings' door to every print setting.
    SurGererParametragesEditions = [] { xGererParametragesEditions(); };
}

void RetirerConcepteur()
{
    SurConcevoir = nullptr;
    SurGererParametragesEditions = nullptr;
}

} // namespace zov
