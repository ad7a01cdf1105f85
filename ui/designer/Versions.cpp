/*
 * Shows the kept versions of one report template in a modal window, compares the selected one with
 * the present state and restores it on request. It works through an open designer when FConcepteur
 * is set, or else on a file alone, which may no longer exist. Montrer and MontrerFichier build the
 * window, call Preparer and show it. ChargerVersions then fills the list, and a change of
 * selection leads to AfficherDifferences, which refreshes the comparison, the button and the
 * status line. RestaurerChoisie acts on the selection, then reloads the list.
 */
#include "ui/designer/Versions.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "platform/rtl/Exception.h"
#include "report/templates/Catalogue.h"
#include "report/templates/ParametragesSupprimes.h"
#include "report/templates/Versions.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Theme.h"
#include "ui/impression/FenetresEdition.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QTreeWidget>

#include <memory>

namespace zov {

namespace {

QString LireTexte(const QString& fichier)
{
    QFile f(fichier);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

TFVersions::TFVersions() : TxFenetreDialogue(QApplication::activeWindow())
{
    setObjectName(QStringLiteral("versions"));
    setWindowTitle(Traduire("Versions du paramétrage"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    HabillerFenetre(this, Hex(0xFFFFFF));
    const double k = PixelsParPouce(this) / 96.0;
    // Converts lengths designed for 96 dots per inch to this window's: at 144 the factor is 1.5
    // and K(52) gives 78.
    const auto K = [k](int v) { return int(std::nearbyint(v * k)); };
    resize(K(940), K(520));
    setMinimumSize(K(640), K(360));
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    auto* haut = new QWidget(this);
    haut->setFixedHeight(K(52));
    FTitre = new QLabel(Traduire("Versions"), haut);
    FTitre->setObjectName(QStringLiteral("titre"));
    QFont ft;
    PoserPolice(ft, PoliceTitre(), 12, true, k);
    FTitre->setFont(ft);
    FTitre->move(K(12), K(8));
    FChemin = new QLabel(haut);
    FChemin->setStyleSheet(QStringLiteral("color: #6A7685"));
    FChemin->move(K(12), K(29));
    colonne->addWidget(haut);
    auto* partage = new QSplitter(this);
    FListe = new QTreeWidget(partage);
    FListe->setObjectName(QStringLiteral("ListeVersions"));
    FListe->setHeaderLabels({Traduire("Version"), Traduire("Taille")});
    FListe->setRootIsDecorated(false);
    FListe->setColumnWidth(0, K(240));
    FListe->setColumnWidth(1, K(90));
    FListe->header()->setDefaultAlignment(Qt::AlignLeft);
    FListe->setMinimumWidth(K(180));
    auto* droite = new QWidget(partage);
    auto* d = new QVBoxLayout(droite);
    d->setContentsMargins(K(12), K(8), K(12), K(8));
    FLibelleDifferences = new QLabel(droite);
    FLibelleDifferences->setObjectName(QStringLiteral("LibelleDifferences"));
    FLibelleDifferences->setWordWrap(true);
    FDifferences = new QListWidget(droite);
    FDifferences->setObjectName(QStringLiteral("ListeDifferences"));
    d->addWidget(FLibelleDifferences);
    d->addWidget(FDifferences, 1);
    partage->addWidget(FListe);
    partage->addWidget(droite);
    partage->setSizes({K(350), K(590)});
    colonne->addWidget(partage, 1);
    auto* filet = new QWidget(this);
    filet->setFixedHeight(1);
    filet->setAutoFillBackground(true);
    QPalette pf = filet->palette();
    pf.setColor(QPalette::Window, QColor(0xE4, 0xE8, 0xED));
    filet->setPalette(pf);
    colonne->addWidget(filet);
    auto* bas = new QHBoxLayout;
    bas->setContentsMargins(K(12), K(10), K(12), K(10));
    FEtat = new QLabel(this);
    FEtat->setObjectName(QStringLiteral("LibelleEtat"));
    FEtat->setWordWrap(true);
    bas->addWidget(FEtat, 1);
    FFermer = new TZov_Bouton(this);
    FFermer->setObjectName(QStringLiteral("fermer"));
    FFermer->SetLibelle(Traduire("Fermer"));
    FFermer->SetModalResult(mrCancel);
    FFermer->setFixedSize(std::max(K(96), FFermer->LargeurSouhaitee()), K(34));
    FRestaurer = new TZov_Bouton(this);
    FRestaurer->setObjectName(QStringLiteral("restaurer"));
    FRestaurer->SetLibelle(Traduire("Restaurer"));
    FRestaurer->SetGenre(TxGenreBouton::gbPrimaire);
    FRestaurer->setFixedSize(std::max(K(108), FRestaurer->LargeurSouhaitee()), K(34));
    FRestaurer->OnClick = [this](QObject*) { RestaurerChoisie(); };
    bas->addWidget(FFermer);
    bas->addWidget(FRestaurer);
    colonne->addLayout(bas);
    // Reacts to the user's selection and to Choisir alike. A null item, as when the list is
    // emptied, is ignored, and so are changes made while FLecture is set, because ChargerVersions
    // refreshes the comparison itself.
    QObject::connect(FListe, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* i) {
        if (i && !FLecture)
            AfficherDifferences();
    });
}

// Needs a designer with a model and a file name, and otherwise throws before any window exists.
// Returns true once a restore has succeeded, however the window is closed afterwards.
bool TFVersions::Montrer(report::TxConcepteur* concepteur)
{
    if (!concepteur || !concepteur->Modele())
        throw report::ExReport(Traduire("Versions : aucun paramétrage"));
    if (concepteur->Fichier().isEmpty())
        throw report::ExReport(Traduire("Versions : le paramétrage n'a pas encore été enregistré (Enregistrer sous)."));
    std::unique_ptr<TFVersions> f(new TFVersions);
    f->Preparer(concepteur, concepteur->Fichier(), concepteur->DossierModeles());
    CentrerFenetre(f.get());
    MontrerModal(f.get());
    return f->FRestaure;
}

bool TFVersions::MontrerFichier(const QString& fichier, const QString& dossierModeles)
{
    QString final;
    return MontrerFichier(fichier, dossierModeles, final);
}

bool TFVersions::MontrerFichier(const QString& fichier, const QString& dossierModeles, QString& fichierFinal)
{
    // Set before the check, so the caller gets the given path even when the call throws.
    fichierFinal = fichier;
    if (Rogner(fichier).isEmpty())
        throw report::ExReport(Traduire("Versions : aucun fichier de paramétrage"));
    std::unique_ptr<TFVersions> f(new TFVersions);
    f->Preparer(nullptr, fichier, dossierModeles);
    CentrerFenetre(f.get());
    MontrerModal(f.get());
    // Recreating a deleted template changes FFichier, so the caller must go on with this path.
    fichierFinal = f->FFichier;
    return f->FRestaure;
}

// concepteur may be null, which selects the file mode. The three fields come first because the
// title and the version list are read from them.
void TFVersions::Preparer(report::TxConcepteur* concepteur, const QString& fichier, const QString& dossier)
{
    FConcepteur = concepteur;
    FFichier = fichier;
    FDossierModeles = dossier;
    AfficherTitre();
    ChargerVersions({});
}

bool TFVersions::Existe() const { return FConcepteur || QFileInfo::exists(FFichier); }

// Takes the label from the designer's model, else from the file, else from the first version when
// the file is gone. FLibelle is kept because RestaurerChoisie names the template with it.
void TFVersions::AfficherTitre()
{
    QString libelle;
    if (FConcepteur) {
        libelle = FConcepteur->Modele()->Libelle;
    } else {
        try {
            if (QFileInfo::exists(FFichier)) {
                libelle = report::FicheModele(FFichier).Libelle;
            } else {
                const QVector<report::TxVersion> v = report::VersionsModele(FFichier);
                if (!v.isEmpty())
                    libelle = report::LireVersion(v.first().Fichier).Libelle;
            }
        } catch (const Exception&) {
            // An unreadable file or version must not keep the window from opening; the file's base
            // name then stands in below.
            libelle.clear();
        }
    }
    if (Rogner(libelle).isEmpty())
        libelle = QFileInfo(FFichier).completeBaseName();
    FLibelle = libelle;
    FTitre->setText(TitreVersions(FFichier, FLibelle, Existe()));
    // The two labels are placed by move, outside any layout, so they must be resized by hand after
    // each new text.
    FTitre->adjustSize();
    FChemin->setText(FFichier);
    FChemin->adjustSize();
}

// Rows are added in the order of FVersions, so a row's index is also its index there, and the
// other methods rely on it. aChoisir is the file of the version to select; when it is empty or not
// found, the first row is taken.
void TFVersions::ChargerVersions(const QString& aChoisir)
{
    FVersions = report::VersionsModele(FFichier);
    FListe->clear();
    int choisie = 0;
    for (int i = 0; i < FVersions.size(); ++i) {
        auto* item = new QTreeWidgetItem(FListe, {LibelleVersion(FVersions[i]), TailleVersion(FVersions[i].Taille)});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        if (!aChoisir.isEmpty() && FVersions[i].Fichier == aChoisir)
            choisie = i;
    }
    if (!FVersions.isEmpty()) {
        // Mutes the selection signal, so the comparison runs once, at the end, instead of twice.
        FLecture = true;
        FListe->setCurrentItem(FListe->topLevelItem(choisie));
        FLecture = false;
        FListe->scrollToItem(FListe->topLevelItem(choisie));
    }
    AfficherDifferences();
}

int TFVersions::Choisie() const
{
    QTreeWidgetItem* i = FListe->currentItem();
    return i ? FListe->indexOfTopLevelItem(i) : -1;
}

// An index out of range is ignored; a valid one that changes the selection refreshes the
// comparison through the signal.
void TFVersions::Choisir(int indice)
{
    if (indice >= 0 && indice < FListe->topLevelItemCount())
        FListe->setCurrentItem(FListe->topLevelItem(indice));
}

void TFVersions::AfficherDifferences()
{
    FLignes.clear();
    FDifferences->clear();
    const int n = Choisie();
    if (n < 0) {
        FLibelleDifferences->clear();
    } else {
        try {
            QVector<report::TxDifference> differences;
            bool comparees = true;
            if (FConcepteur) {
                differences = FConcepteur->ComparerVersion(FVersions[n].Fichier);
            } else {
                const QString actuel = QFileInfo::exists(FFichier) ? LireTexte(FFichier) : QString();
                if (!actuel.isEmpty()) {
                    differences = report::ReprendreIdentite(LireTexte(FVersions[n].Fichier), actuel);
                } else {
                    // With no present text there is nothing to compare; the flag keeps the count
                    // below from replacing the sentence set here.
                    comparees = false;
                    FLibelleDifferences->setText(
                        report::EstDossierAbandons(FFichier)
                            ? Traduire("Travail abandonné, jamais enregistré : Restaurer en fait un paramétrage, au premier "
                                "numéro libre de son type.")
                            : Traduire("Le paramétrage a été supprimé : Restaurer le recrée tel que cette version."));
                }
            }
            FLignes = LignesDifferences(differences);
            if (comparees && Existe())
                FLibelleDifferences->setText(TexteNombreDifferences(int32_t(differences.size()))
                                             + (differences.isEmpty() ? QString() : Traduire(" (avant → maintenant) :")));
        } catch (const Exception& e) {
            // A failed comparison is told in the label and leaves the list empty. The button is
            // still decided below, so the version may remain restorable.
            FLibelleDifferences->setText(PhraseAvecRaison(Traduire("Comparaison impossible"), TexteException(e)));
            FLignes.clear();
        }
    }
    for (const TxLigneDifferences& l : FLignes) {
        auto* item = new QListWidgetItem(l.Titre ? l.Texte : QStringLiteral("    ") + l.Texte, FDifferences);
        QFont f = item->font();
        f.setBold(l.Titre);
        item->setFont(f);
        if (l.Titre)
            item->setBackground(QColor(0xFA, 0xFB, 0xFC));
    }
    // An empty answer means the restore is possible; otherwise it is the reason against it. One
    // text thus sets the button and fills the status line, overwriting any earlier status.
    const QString e = Empechement(FFichier, FDossierModeles, FConcepteur, Existe(), n >= 0, !FVersions.isEmpty());
    FRestaurer->setEnabled(e.isEmpty());
    AfficherEtat(e, false);
}

void TFVersions::AfficherEtat(const QString& texte, bool erreur)
{
    FEtat->setText(texte);
    FEtat->setStyleSheet(erreur ? QStringLiteral("color: #C92828") : QStringLiteral("color: #6A7685"));
}

QString TFVersions::Titre() const { return FTitre->text(); }
QString TFVersions::TexteDifferences() const { return FLibelleDifferences->text(); }
QString TFVersions::TexteEtat() const { return FEtat->text(); }

void TFVersions::RestaurerChoisie()
{
    const int n = Choisie();
    // Checked again at the click, since the files may have changed after the button was enabled.
    // The last two arguments are true because a valid row implies a non-empty list.
    if (n < 0 || !Empechement(FFichier, FDossierModeles, FConcepteur, Existe(), true, true).isEmpty())
        return;
    // Copied, because ChargerVersions replaces FVersions and a reference into it would not survive
    // the reload.
    const report::TxVersion v = FVersions[n];
    const QString date = DateVersion(v.Date);
    try {
        // With a present template the restore happens in place and the path stays; without one the
        // template is recreated and FFichier moves to the new path. Refusing the question leaves
        // everything as it was.
        if (Existe()) {
            QString q = Format(Traduire("Revenir à la version du %s ?"), {date}) + QStringLiteral("\n\n")
                        + Traduire("Le paramétrage tel qu'il est maintenant est d'abord gardé en version : vous pourrez y revenir.");
            if (FConcepteur && FConcepteur->Modifie())
                q += Traduire(" Les modifications non enregistrées sont gardées aussi.");
            if (!DemanderConfirmation(TxPhrase::DuProgramme(q), Traduire("Revenir à une version"), true, sqQuestion))
                return;
            if (FConcepteur)
                FConcepteur->RestaurerVersion(v.Fichier);
            else
                report::RevenirAVersion(FFichier, v.Fichier, 20, {});
            // Reached only when the restore has not thrown, so a failed attempt does not report
            // success.
            FRestaure = true;
            ChargerVersions({});
            // Must come after ChargerVersions, whose call to AfficherDifferences rewrites the
            // status line.
            AfficherEtat(Format(Traduire("Version du %s restaurée ; le paramétrage d'avant est en tête de la liste."), {date}),
                         false);
        } else {
            const QString q = (report::EstDossierAbandons(FFichier)
                                   ? Format(Traduire("Faire un paramétrage du travail abandonné le %s ?"), {date})
                                   : Format(Traduire("Recréer le paramétrage « %s » tel que la version du %s ?"), {FLibelle, date}))
                              + QStringLiteral("\n\n") + Traduire("Il prend le premier numéro libre de son type ; ses versions le suivent.");
            if (!DemanderConfirmation(TxPhrase::DuProgramme(q), Traduire("Recréer un paramétrage"), true, sqQuestion))
                return;
            // The new path must be stored before the title and the list are refreshed, as both
            // read FFichier.
            FFichier = report::RecreerParametrage(FFichier, v.Fichier, FDossierModeles);
            FRestaure = true;
            AfficherTitre();
            ChargerVersions({});
            AfficherEtat(Format(Traduire("Paramétrage recréé : %s"), {QFileInfo(FFichier).fileName()}), false);
        }
    } catch (const Exception& e) {
        // The window stays open with the reason in red, and the user can choose again.
        AfficherEtat(TexteException(e), true);
    }
}

} // namespace zov
