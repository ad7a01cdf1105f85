// Sheets of the exchange screens in the gallery: the import after an
// analysis, its rules editor and its synthesis, and the export after a run.
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/lists/LectureFond.h"
#include "screens/30-exchange/Echanges.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "tests/ui/foundation/support/PlancheEcran.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/Registre.h"
#include "ui/forms/Tableau.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planche_echanges {

// Ties the temporary folder and its open base to the life of the sheet's view, which owns this
// object as its parent.
class TxDossierPlanche : public QObject {
public:
    using QObject::QObject;
    ~TxDossierPlanche() override
    {
        // The folder is set only once the base has opened, so a sheet that failed to open does not
        // close a connection it did not make. The connection closes here, before the member's
        // destruction deletes the files under it.
        if (Dossier)
            Connexion().Fermer();
        HorlogeJournalEchange() = nullptr;
    }
    std::unique_ptr<QTemporaryDir> Dossier;
};

// Opens a private copy of the template base for one sheet, or returns null when it can't. The
// pointer returned is borrowed: the view's child object keeps the folder.
QTemporaryDir* OuvrirDossier(TxVue* vue)
{
    auto* etat = new TxDossierPlanche(vue);
    // The environment variable takes precedence over the template beside the program.
    QString modele = qEnvironmentVariable("ZOV_MODELE");
    if (modele.isEmpty())
        modele = QCoreApplication::applicationDirPath() + QStringLiteral("/Modele.FDB");
    auto dossier = std::make_unique<QTemporaryDir>();
    const QString chemin = dossier->path() + QStringLiteral("/ECHANGES.FDB");
    // The tests run from left to right, so the copy is attempted only with no base open and a
    // template present.
    if (Connexion().EstOuverte() || !QFileInfo::exists(modele) || !QFile::copy(modele, chemin))
        return nullptr;
    // QFile::copy carries the permissions over, so a read-only template would give a base that
    // can't be written.
    QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner);
    TxParamsConnexion p;
    p.Chemin = chemin;
    Connexion().Ouvrir(p);
    etat->Dossier = std::move(dossier);
    LectureFondActive = false;
    // A fixed time in the log keeps the picture identical from one run to the next.
    HorlogeJournalEchange() = [] { return QTime(9, 5, 7); };
    ConnecterPatron();
    return etat->Dossier.get();
}

void Remplir(TxVue* vue, QWidget* w)
{
    auto* d = new QVBoxLayout(vue);
    d->setContentsMargins(0, 0, 0, 0);
    d->addWidget(w);
}

// 0 the screen analysed, 1 the rules editor, 2 the synthesis.
std::function<void()> PlancheImport(TxVue* vue, int genre)
{
    QTemporaryDir* d = OuvrirDossier(vue);
    if (!d)
        return {};
    // C0001 already exists, so the analysis meets one known client among new ones.
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('CLIENT', 'C0001')"));
    });
    const QString chemin = d->filePath(QStringLiteral("clients-2026.csv"));
    QFile f(chemin);
    // The synthesis shows lines to create beside one refused.
    if (f.open(QIODevice::WriteOnly))
        f.write(genre == 2 ? "Code;Raison sociale;Ville\nC0001;Garage du Port;Quimper\nC0002;Atelier Le Goff;Brest\n"
                             "C0003;Transports Morvan;Morlaix\nC0004;;Vannes\n"
                           : "Code;Raison sociale;Ville;Famille\nC0001;Garage du Port;Quimper;Garages\nC0002;Atelier Le "
                             "Goff;Brest;Garages\nC0003;Transports Morvan;Morlaix;Flottes\n");
    // Closing flushes the text to disk before the screen reads it.
    f.close();
    auto* v = new TxVueImport(vue);
    v->SetCle(QStringLiteral("ADMIN.IMPORT"));
    v->ChFichier()->SetTexte(chemin);
    v->Analyser();
    // The same path on every run of the gallery.
    v->ChFichier()->SetTexte(QStringLiteral("/home/atelier/Documents/clients-2026.csv"));
    if (genre == 0) {
        Remplir(vue, v);
        return {};
    }
    // The sheet shows a dialog here, so the screen stays hidden and a label carrying the dialog's
    // picture takes its place.
    v->hide();
    auto* image = new QLabel(vue);
    Remplir(vue, image);
    // Stands in for the modal loop: it fills the rules memo when the dialog has one, takes the
    // picture and answers "cancel", so the synthesis writes nothing.
    SurMontrerModal = [image](QDialog* dlg) {
        if (auto* m = dlg->findChild<TZov_Memo*>(QStringLiteral("Regles")))
            m->SetTexte(QStringLiteral("Garages = GAR\nFlottes = FLO\n* = DIVERS"));
        image->setPixmap(dlg->grab());
        return int(mrCancel);
    };
    if (genre == 1)
        v->EditerRegles(3);
    else
        v->Importer();
    // The hook holds a pointer to this sheet's label and must not outlast the call.
    SurMontrerModal = nullptr;
    return {};
}

std::function<void()> PlancheExport(TxVue* vue, bool)
{
    QTemporaryDir* d = OuvrirDossier(vue);
    if (!d)
        return {};
    Connexion().DansTransaction([] {
        for (const char* code : {"C0001", "C0002", "C0003"})
            Connexion().Executer(
                QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('CLIENT', '%1')").arg(QLatin1String(code)));
    });
    auto* v = new TxVueExport(vue);
    v->SetCle(QStringLiteral("ADMIN.EXPORT"));
    Remplir(vue, v);
    const QString sortie = d->filePath(QStringLiteral("Exports"));
    // The export is returned as a step to run later, with the folder path copied into it because
    // the local variables will be gone.
    return [v, sortie] {
        v->Activer();
        v->ChDossier()->SetTexte(sortie);
        v->Tableau()->AllerA(0, 0, true);
        v->ExporterChoisi();
        // The temporary path differs on each run, so a fixed one replaces it once the export is
        // done.
        v->ChDossier()->SetTexte(QStringLiteral("/home/atelier/Documents/Zov Rorade/Exports"));
    };
}

// Initialising this constant registers the sheets. The "&&" chain stops at the first registration
// that returns false, leaving the later ones out.
const bool Inscrites =
    InscrirePlanche(QStringLiteral("import"), QSize(1200, 760), [](TxVue* v, bool) { return PlancheImport(v, 0); })
    && InscrirePlanche(QStringLiteral("import-regles"), QSize(600, 460), [](TxVue* v, bool) { return PlancheImport(v, 1); })
    && InscrirePlanche(QStringLiteral("import-synthese"), QSize(720, 560), [](TxVue* v, bool) { return PlancheImport(v, 2); })
    && InscrirePlanche(QStringLiteral("export"), QSize(1100, 720), PlancheExport);

} // namespace galerie_planche_echanges

} // namespace zov::test
