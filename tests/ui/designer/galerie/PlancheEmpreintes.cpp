// Sheets "concepteur-fichier-change" and "parametrages-change-hors-programme"
// of the gallery: a template the program wrote, then edited outside it, in
// the designer with its red band, and in the list of parametrages with the
// mark of its line (and of a factory copy changed the same way).
#include "core/Connexion.h"
#include "core/Session.h"
#include "report/templates/Catalogue.h"
#include "report/templates/Impression.h"
#include "tests/ui/designer/galerie/PlanchesConcepteur.h"
#include "tests/ui/foundation/galerie/Editions.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "ui/designer/Concepteur.h"
#include "ui/designer/Parametrages.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Theme.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdio>
#include <memory>

namespace zov::test {

namespace {

// A scratch dossier whose templates folder is its own: the factory invoice
// and client list written by the program, then each edited with a text
// editor (the list's factory copy rather than the list itself).
class TxDossierEmpreintes : public QObject {
public:
    // The object is a child of the view it is given, so the scratch dossier lasts as long as the
    // sheet and is taken down with it.
    explicit TxDossierEmpreintes(QObject* parent) : QObject(parent)
    {
        // ZOV_MODELE wins when it is set and not empty; otherwise the database is looked for
        // beside the executable.
        const QString modele = qEnvironmentVariable("ZOV_MODELE").isEmpty()
                                   ? QCoreApplication::applicationDirPath() + QStringLiteral("/Modele.FDB")
                                   : qEnvironmentVariable("ZOV_MODELE");
        const QString base = FDossier.filePath(QStringLiteral("EMPREINTES.FDB"));
        // The program works on a copy and leaves the model database alone. When the copy fails,
        // the constructor stops here: Modeles stays empty, and the session and connection are left
        // as they were.
        if (!QFile::copy(modele, base)) {
            std::fprintf(stderr, "Base modèle introuvable (%s) : modèles sans dossier\n", modele.toUtf8().constData());
            return;
        }
        // QFile::copy carries the source's permissions over, so a read-only model would give a
        // read-only copy. Write access is granted before the connection opens it.
        QFile::setPermissions(base, QFile::ReadOwner | QFile::WriteOwner);
        // The session is closed before its connection, and the old connection before the new one
        // is opened on the copy.
        Session().Fermer();
        if (Connexion().EstOuverte())
            Connexion().Fermer();
        TxParamsConnexion p;
        p.Chemin = base;
        Connexion().Ouvrir(p);
        // Read before the setting is overwritten two lines below; the destructor writes this value
        // back.
        FAncien = TxConnexion::LireReglage(QStringLiteral("Editions"), QStringLiteral("Modeles"));
        Modeles = FDossier.filePath(QStringLiteral("Editions"));
        TxConnexion::EcrireReglage(QStringLiteral("Editions"), QStringLiteral("Modeles"), Modeles);
        const QString usine = RacineSourcesGalerie() + QStringLiteral("/editions/");
        for (const char* f : {"FACTURE/1 Facture.modele", "CLIENTS/1 Liste des clients.modele"}) {
            const QString relatif = QString::fromUtf8(f);
            // Each template is written twice with the same bytes: "Editions/FACTURE/1
            // Facture.modele" as the working file and "Editions/Origine/FACTURE/1 Facture.modele"
            // as its factory copy.
            for (const QString& cible : {Modeles + u'/' + relatif, Modeles + QStringLiteral("/Origine/") + relatif}) {
                QDir().mkpath(QFileInfo(cible).path());
                QFile source(usine + relatif);
                if (source.open(QIODevice::ReadOnly))
                    report::RemplacerOctets(cible, source.readAll());
            }
        }
        // Two of the four files are touched: the working invoice and the factory copy of the
        // client list. Their counterparts stay as written.
        for (const QString& f : {Modeles + QStringLiteral("/FACTURE/1 Facture.modele"),
                                 Modeles + QStringLiteral("/Origine/CLIENTS/1 Liste des clients.modele")}) {
            // The line is appended through a plain QFile, not through report::RemplacerOctets,
            // which wrote the templates: this stands for a change made outside the program. The
            // rest of the template is kept.
            QFile fichier(f);
            if (fichier.open(QIODevice::Append))
                fichier.write("; retouché avec un éditeur de texte\n");
        }
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("patron");
        u.EstAdmin = true;
        Session().Ouvrir(u);
    }
    ~TxDossierEmpreintes() override
    {
        // The connection is closed in this body, and FDossier, a member, is destroyed after it:
        // the database is no longer open when its folder is deleted.
        Session().Fermer();
        TxConnexion::EcrireReglage(QStringLiteral("Editions"), QStringLiteral("Modeles"), FAncien);
        if (Connexion().EstOuverte())
            Connexion().Fermer();
    }
    // Root of the scratch templates, handed by both sheets to the window they open; empty when the
    // model database could not be copied.
    QString Modeles;

private:
    QTemporaryDir FDossier;
    QString FAncien;
};

QLabel* Image(TxVue* vue, const QPixmap& image)
{
    auto* l = new QLabel(vue);
    l->setPixmap(image);
    l->resize(image.size());
    return l;
}

std::function<void()> PlancheConcepteurFichierChange(TxVue* vue, bool)
{
    // Nothing deletes d here: the view owns it. The step passed below is empty because the
    // constructor has already made the change to be shown.
    auto* d = new TxDossierEmpreintes(vue);
    return PlancheGeste(vue, [](TFConcepteur*) {}, {}, d->Modeles);
}

std::function<void()> PlancheParametragesChanges(TxVue* vue, bool)
{
    auto* d = new TxDossierEmpreintes(vue);
    QPixmap image;
    const auto avant = SurMontrerModal;
    SurMontrerModal = [&](QDialog* dialogue) {
        // Whatever dialog comes up is shown and grabbed; the cast only decides whether there is a
        // tree to unfold. Events run after the unfolding so that the picture includes it.
        dialogue->show();
        if (auto* l = dynamic_cast<TFParametrages*>(dialogue))
            l->Arbre()->expandAll();
        QCoreApplication::processEvents();
        image = dialogue->grab();
        dialogue->hide();
        return mrCancel;
    };
    report::TxContexteEdition c;
    // The codes below, FACTURE and CLIENTS, are also the names of the folders filled by
    // TxDossierEmpreintes, so they must change together.
    c.DossierModeles = d->Modeles;
    c.TypesEdition = {{QStringLiteral("FACTURE"), QStringLiteral("Factures"), {}},
                      {QStringLiteral("CLIENTS"), QStringLiteral("Clients"), {}}};
    c.FichierModele = d->Modeles + QStringLiteral("/FACTURE/1 Facture.modele");
    // Choisir needs somewhere to put its answer, but the hook replies mrCancel and n is not read
    // afterwards.
    report::TxNoeudParametrage n;
    try {
        TFParametrages::Choisir(c, n);
    } catch (const std::exception&) {
    }
    // The lambda refers to the local image, so the former hook must be back before this function
    // returns, exception or not.
    SurMontrerModal = avant;
    Image(vue, image);
    return {};
}

const bool InscritesEmpreintes =
    InscrirePlanche(QStringLiteral("concepteur-fichier-change"), QSize(1200, 800), PlancheConcepteurFichierChange)
    && InscrirePlanche(QStringLiteral("parametrages-change-hors-programme"), QSize(760, 640), PlancheParametragesChanges);

} // namespace

} // namespace zov::test
