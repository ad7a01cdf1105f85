/*
 * Builds the attachments page of a vehicle form and keeps its list in memory. The table holds no
 * copy: its cells are read from FPieces on demand, so a change to the list is followed by a
 * refresh of the table. FLigne is the current row, shared by the buttons and the nature list, with
 * -1 for none. Dropped files and those from the dialog go through the same AjouterFichiers.
 * Adding, removing or changing a nature first asks Modifiable, then ends in OnModifie; Montrer
 * replaces the whole list without calling it.
 */
#include "screens/19-vehicles/PiecesJointes.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "ui/forms/Fiche.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/FichiersPrives.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Theme.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace zov {

namespace {

// Local files only: a remote address has no path to read.
QStringList CheminsLocaux(const QMimeData* m)
{
    // Null data or data without addresses gives an empty list, which the three drag handlers take
    // as a refusal. A folder is a local path too and passes here; AjouterFichiers skips it.
    QStringList r;
    if (m && m->hasUrls())
        for (const QUrl& u : m->urls())
            if (u.isLocalFile() && !u.toLocalFile().isEmpty())
                r << u.toLocalFile();
    return r;
}

} // namespace

TxBoiteDepot::TxBoiteDepot(QWidget* parent) : QScrollArea(parent)
{
    // Drops reach a scroll area through its viewport (viewportEvent).
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
}

// Qt sends the moves and the drop only to a widget that accepted the enter event.
void TxBoiteDepot::dragEnterEvent(QDragEnterEvent* e)
{
    if (!CheminsLocaux(e->mimeData()).isEmpty())
        e->acceptProposedAction();
}

void TxBoiteDepot::dragMoveEvent(QDragMoveEvent* e)
{
    if (!CheminsLocaux(e->mimeData()).isEmpty())
        e->acceptProposedAction();
}

void TxBoiteDepot::dropEvent(QDropEvent* e)
{
    const QStringList chemins = CheminsLocaux(e->mimeData());
    if (chemins.isEmpty())
        return;
    e->acceptProposedAction();
    if (OnDepot)
        OnDepot(chemins);
}

// The object is a child of the form and is destroyed with it. Positions are counted from largeur
// and bas: with bas = 400 the table runs from 14 to 362 and the buttons from 370 to 400.
TxPagePiecesJointesVehicule::TxPagePiecesJointesVehicule(QWidget* fiche, int largeur, int bas) : QObject(fiche)
{
    FPage = new TxBoiteDepot;
    FPage->setFrameShape(QFrame::NoFrame);
    auto* p = new QWidget;
    p->setAutoFillBackground(true);
    QPalette pal = p->palette();
    pal.setColor(QPalette::Window, VersQColor(Couleurs().Fond));
    p->setPalette(pal);
    // The minimum size follows the form's resolution. As the widget is resizable, it grows with
    // the scroll area but never shrinks below this size; the area scrolls instead.
    const int ppp = PixelsParPouce(fiche);
    p->setMinimumSize(Echelle(largeur, ppp), Echelle(bas, ppp));
    FPage->setWidget(p);
    FPage->setWidgetResizable(true);
    FPage->OnDepot = [this](const QStringList& chemins) { AjouterFichiers(chemins); };

    FTab = xPlacer(new TZov_Tableau(p), p, 20, 14, largeur - 40, bas - 52);
    FTab->setObjectName(QStringLiteral("PiecesJointes"));
    FTab->SetLignesLibres(false);
    FTab->SetLectureSeule(true);
    FTab->SetMessageVide(Traduire("Aucune pièce jointe. Ajoutez la carte grise scannée, un contrôle technique ou une "
                                  "photo - ou glissez le fichier ici."));
    TxColonneTableau taille = ColonneTableau(QStringLiteral("TAILLE"), Traduire("Taille"), 110, ceFige);
    taille.Droite = true;
    FTab->DefinirColonnes({ColonneTableau(QStringLiteral("NATURE"), Traduire("Nature"), 180, ceFige),
                           ColonneTableau(QStringLiteral("FICHIER"), Traduire("Fichier"), 460, ceFige),
                           ColonneTableau(QStringLiteral("AJOUTE"), Traduire("Joint le"), 130, ceFige), taille});
    // The row is checked against FPieces at each call, and a row outside it reads as empty text.
    // An Id of 0 or less marks a piece not saved yet, hence the suffix after its name.
    FTab->OnLireCellule = [this](QObject*, int l, int c) -> QString {
        if (l < 0 || l >= FPieces.size())
            return {};
        const TxPieceJointeVehicule& pj = FPieces[l];
        switch (c) {
        case 0: return TxPieceJointeVehicule::LibelleNature(pj.Nature);
        case 1: return pj.Id > 0 ? pj.NomFichier : pj.NomFichier + QStringLiteral("  ") + Traduire("(à enregistrer)");
        case 2: return pj.AjouteLe.EstVide() ? QString() : FormaterDateCourte(pj.AjouteLe.VersDate());
        default: return pj.TailleLisible();
        }
    };
    FTab->OnLigneChangee = [this](QObject*, int l) { ChoisirLigne(l); };
    FTab->OnDoubleClic = [this](QObject*) { Ouvrir(); };
    const int yb = bas - 30;
    auto bouton = [&](const QString& texte, int x, int w, const char* nom) {
        TZov_Bouton* b = AjouterBouton(p, texte, x, yb, w, TxGenreBouton::gbSecondaire);
        b->setObjectName(QString::fromLatin1(nom));
        xPlacer(b, p, x, yb, w, 30);
        return b;
    };
    FBtAjouter = bouton(Traduire("Ajouter un fichier…"), 20, 170, "PjAjouter");
    FBtOuvrir = bouton(Traduire("Ouvrir"), 198, 100, "PjOuvrir");
    FBtRetirer = bouton(Traduire("Retirer"), 306, 100, "PjRetirer");
    FBtAjouter->OnClick = [this](QObject*) { Ajouter(); };
    FBtOuvrir->OnClick = [this](QObject*) { Ouvrir(); };
    FBtRetirer->OnClick = [this](QObject*) { Retirer(); };
    auto* eti = new TZov_Etiquette(p);
    eti->SetTexte(Traduire("Nature"));
    eti->SetAlignement(Qt::AlignRight | Qt::AlignVCenter);
    xPlacer(eti, p, 420, bas - 26, 60, 22);
    FLsNature = xPlacer(new TZov_ListeDeroulante(p), p, 486, bas - 28, 190, 26);
    FLsNature->setObjectName(QStringLiteral("PjNature"));
    FLsNature->SetCompact(true);
    FLsNature->SetAvecVide(false);
    FLsNature->SetAvecCode(false);
    // The code is what FPieces stores and what MajBoutons looks up again; the label is only shown.
    for (const QString& n : TxPieceJointeVehicule::Natures())
        FLsNature->Ajouter(n, TxPieceJointeVehicule::LibelleNature(n));
    // MajBoutons also sets this list, under FEnMontre, so that only a choice by the user reaches
    // ChangerNature.
    FLsNature->OnChange = [this](QObject*) {
        if (!FEnMontre)
            ChangerNature(FLigne, FLsNature->Valeur());
    };
    // The text ends 20 before the right edge: largeur = 800 gives a width of 90. From 750 down,
    // the width stays at 40.
    FEtiNombre = AjouterEtiquette(p, QString(), 690, bas - 24, std::max(40, largeur - 710), TxRoleTexte::rtFaible);
    FEtiNombre->setObjectName(QStringLiteral("PjNombre"));
    xPlacer(FEtiNombre, p, 690, bas - 24, std::max(40, largeur - 710), 18);
    Rafraichir();
}

void TxPagePiecesJointesVehicule::Montrer(const QVector<TxPieceJointeVehicule>& pieces)
{
    // The flag covers the whole refresh. MajBoutons puts back the value it found instead of false,
    // so it does not end this protection early.
    FEnMontre = true;
    FPieces = pieces;
    FLigne = -1;
    Rafraichir();
    FEnMontre = false;
}

// Returns the number of files joined. Folders are skipped without a message, and a file that fails
// does not stop the next ones.
int TxPagePiecesJointesVehicule::AjouterFichiers(const QStringList& chemins)
{
    if (!Modifiable())
        return 0;
    QStringList refus;
    int ajoutes = 0;
    for (const QString& chemin : chemins) {
        if (QFileInfo(chemin).isDir())
            continue;
        // Tested again for each file, as the one just added may have taken the nature. Dropping
        // a.pdf then b.jpg on an empty list makes a.pdf CARTE_GRISE and b.jpg AUTRE; b.jpg ends up
        // first, since each piece goes to the front. If a.pdf is refused, b.jpg gets CARTE_GRISE.
        const bool carte = std::any_of(FPieces.cbegin(), FPieces.cend(), [](const TxPieceJointeVehicule& p) {
            return p.Nature == QLatin1String("CARTE_GRISE");
        });
        try {
            FPieces.prepend(TxVehicules::PieceJointeDeFichier(chemin, carte ? QStringLiteral("AUTRE")
                                                                            : QStringLiteral("CARTE_GRISE")));
            ++ajoutes;
        } catch (const std::exception& e) {
            refus << TexteException(e);
        }
    }
    if (ajoutes > 0) {
        FLigne = 0;
        Rafraichir();
        FTab->AllerA(0, 0, true);
        if (OnModifie)
            OnModifie();
    }
    // Shown last and once for all refusals, when the accepted files are already in the list.
    if (!refus.isEmpty())
        Alerter(TxPhrase::DuProgramme(Traduire("Ces fichiers ne sont pas joints :") + u'\n' + refus.join(u'\n')));
    return ajoutes;
}

void TxPagePiecesJointesVehicule::Ajouter()
{
    if (!Modifiable())
        return;
    QStringList chemins;
    // When set, this function replaces the dialog. An empty answer, as after a cancel, changes
    // nothing.
    if (SurChoisirPiecesJointes) {
        chemins = SurChoisirPiecesJointes();
    } else {
        const QString filtre = Traduire("Carte grise, contrôle technique, photo")
            + QStringLiteral(" (*.pdf *.jpg *.jpeg *.png *.tif *.tiff *.bmp);;") + Traduire("Tous les fichiers")
            + QStringLiteral(" (*)");
        chemins = QFileDialog::getOpenFileNames(FPage, Traduire("Joindre un fichier au véhicule"), DossierDocuments(), filtre);
    }
    if (!chemins.isEmpty())
        AjouterFichiers(chemins);
}

void TxPagePiecesJointesVehicule::Rafraichir()
{
    // Brings the row back after a removal at the end: row 2 of 3 removed gives row 1, and the only
    // row removed gives -1.
    if (FLigne >= FPieces.size())
        FLigne = int(FPieces.size()) - 1;
    FTab->SetNbLignes(int(FPieces.size()));
    FTab->Rafraichir();
    const int n = int(FPieces.size());
    FEtiNombre->SetTexte(n == 0   ? QString()
                         : n == 1 ? Traduire("1 pièce jointe")
                                  : Format(Traduire("%d pièces jointes"), {n}));
    MajBoutons();
}

void TxPagePiecesJointesVehicule::MajBoutons()
{
    const bool m = Modifiable();
    const bool ligne = FLigne >= 0 && FLigne < FPieces.size();
    FBtAjouter->setEnabled(m);
    // Opening needs only a row, so it stays possible when the form cannot be modified.
    FBtOuvrir->setEnabled(ligne);
    FBtRetirer->setEnabled(ligne && m);
    FLsNature->setEnabled(ligne && m);
    const bool avant = FEnMontre;
    FEnMontre = true;
    FLsNature->SetIndexElement(ligne ? FLsNature->IndexDuCode(FPieces[FLigne].Nature) : -1);
    FEnMontre = avant;
}

void TxPagePiecesJointesVehicule::ChoisirLigne(int ligne)
{
    FLigne = ligne;
    MajBoutons();
}

void TxPagePiecesJointesVehicule::Retirer()
{
    if (!Modifiable() || FLigne < 0 || FLigne >= FPieces.size())
        return;
    if (!Confirmer(Format(Traduire("Retirer « %s » des pièces jointes du véhicule ? Elle partira à l'enregistrement de "
                                   "la fiche."),
                          {FPieces[FLigne].NomFichier}), {}, TxGenreBouton::gbDanger))
        return;
    RetirerLigne(FLigne);
}

// Removes without asking; the question is in Retirer. Keeping the same index selects the piece
// that followed, and Rafraichir corrects it when there is none.
void TxPagePiecesJointesVehicule::RetirerLigne(int ligne)
{
    if (!Modifiable() || ligne < 0 || ligne >= FPieces.size())
        return;
    FPieces.removeAt(ligne);
    FLigne = ligne;
    Rafraichir();
    if (OnModifie)
        OnModifie();
}

void TxPagePiecesJointesVehicule::ChangerNature(int ligne, const QString& nature)
{
    // A nature without a label is refused, and the same nature again does not report a change.
    if (!Modifiable() || ligne < 0 || ligne >= FPieces.size() || TxPieceJointeVehicule::LibelleNature(nature).isEmpty()
        || FPieces[ligne].Nature == nature)
        return;
    FPieces[ligne].Nature = nature;
    FTab->Rafraichir();
    if (OnModifie)
        OnModifie();
}

QString TxPagePiecesJointesVehicule::FichierPourOuvrir(int ligne)
{
    if (ligne < 0 || ligne >= FPieces.size())
        return {};
    const TxPieceJointeVehicule& pj = FPieces[ligne];
    QString nom = pj.NomFichier;
    QByteArray contenu = pj.Contenu;
    // A saved piece may be listed without its content, which is then loaded here into a local
    // copy; FPieces stays as it was.
    if (pj.Id > 0 && contenu.isEmpty())
        contenu = TxVehicules::ContenuPieceJointe(pj.Id, nom);
    if (contenu.isEmpty())
        return {};
    // The row keeps apart two unsaved pieces of the same name, as both have 0 for Id: rows 0 and 2
    // give PJ-0-0- and PJ-0-2- before the name.
    const QString fichier = Format(QStringLiteral("PJ-%d-%d-%s"), {pj.Id > 0 ? pj.Id : 0, ligne, xNomDeFichier(nom)});
    return EcrireFichierPrive(DossierPrive(QStringLiteral("Pièces jointes")), fichier, contenu);
}

void TxPagePiecesJointesVehicule::Ouvrir()
{
    QString chemin;
    try {
        chemin = FichierPourOuvrir(FLigne);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("L'ouverture"), TxObjet::La(Traduire("pièce jointe"))));
        return;
    }
    // An empty path means no valid row or no content, and nothing is opened.
    if (!chemin.isEmpty())
        OuvrirAvecLeBureau(chemin);
}

} // namespace zov
