// Sheets of the vehicle screens in the gallery, on a scratch copy of the
// model with a few makes, models, customers and vehicles: the list, the
// form's two pages, the make and model forms.
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/lists/LectureFond.h"
#include "data/reference/ListesChoix.h"
#include "data/vehicles/Vehicules.h"
#include "screens/19-vehicles/FicheVehicule.h"
#include "screens/19-vehicles/ListeVehicules.h"
#include "screens/19-vehicles/MarquesModeles.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "ui/foundation/Sections.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

namespace zov::test {

namespace {

class TxEtatVehicules : public QObject {
public:
    using QObject::QObject;
    ~TxEtatVehicules() override
    {
        Session().Fermer();
        if (Dossier)
            Connexion().Fermer();
        TxReferences::Vider();
    }
    std::unique_ptr<QTemporaryDir> Dossier;
};

int32_t Client(const char* code, const char* nom)
{
    int32_t id = 0;
    Connexion().DansTransaction([&] {
        auto q = Connexion().Requete(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES (?, 'CLIENT') RETURNING ID_TIERS"));
        q->LierPositions({QString::fromUtf8(code)});
        q->Executer();
        id = q->Champ(0).Entier();
        Connexion().Executer(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, VILLE, FACTURATION_PRINCIPALE) VALUES (?, ?, 'TOURS', TRUE)"),
                             {id, QString::fromUtf8(nom)});
    });
    return id;
}

// A scratch dossier; the id of a vehicle with a history, 0 without a model.
int32_t Ouvrir(TxVue* vue)
{
    auto* etat = new TxEtatVehicules(vue);
    QString modele = qEnvironmentVariable("ZOV_MODELE");
    if (modele.isEmpty())
        modele = QCoreApplication::applicationDirPath() + QStringLiteral("/Modele.FDB");
    auto dossier = std::make_unique<QTemporaryDir>();
    const QString chemin = dossier->path() + QStringLiteral("/VEHICULES.FDB");
    if (Connexion().EstOuverte() || !QFileInfo::exists(modele) || !QFile::copy(modele, chemin)) {
        std::fprintf(stderr, "Base modèle introuvable (%s) : écrans des véhicules sans dossier\n", modele.toUtf8().constData());
        return 0;
    }
    QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner);
    TxParamsConnexion p;
    p.Chemin = chemin;
    Connexion().Ouvrir(p);
    etat->Dossier = std::move(dossier);
    LectureFondActive = false;
    TxUtilisateur u;
    u.Id = 1;
    u.Code = QStringLiteral("patron");
    u.Nom = QStringLiteral("Camille Martin");
    u.EstAdmin = true;
    Session().Ouvrir(u);
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("INSERT INTO SOCIETES (CODE, RAISON_SOCIALE, PAYS) VALUES ('GM', 'Garage Martin', 'FR')"));
    });
    auto marque = [](const char* nom) {
        TxMarqueVehicule m = TxMarquesVehicule::Nouveau();
        m.Nom = QString::fromUtf8(nom);
        return TxMarquesVehicule::Enregistrer(m);
    };
    auto modeleDe = [](int32_t idMarque, const char* nom) {
        TxModeleVehicule m = TxModelesVehicule::Nouveau(idMarque);
        m.Nom = QString::fromUtf8(nom);
        return TxModelesVehicule::Enregistrer(m);
    };
    const int32_t renault = marque("Renault");
    const int32_t peugeot = marque("Peugeot");
    const int32_t clio = modeleDe(renault, "Clio");
    const int32_t p308 = modeleDe(peugeot, "308 SW");
    const int32_t durand = Client("DURAND", "Durand Sophie");
    const int32_t lefevre = Client("LEFEVRE", "Lefèvre Transports");
    auto vehicule = [](const char* immat, int32_t client, int32_t m, int32_t mo, int32_t km, const char* energie) {
        TxVehicule v = TxVehicules::Nouveau();
        v.Immatriculation = QString::fromUtf8(immat);
        v.IdClient = client;
        v.IdMarque = m;
        v.IdModele = mo;
        v.Kilometrage = km;
        v.Energie = QString::fromUtf8(energie);
        v.DateMec = DateHeure::Depuis(2019, 4, 12);
        v.VersionModele = QStringLiteral("1.5 dCi 90");
        v.Vin = QStringLiteral("VF1RFB00X62345678");
        v.Cnit = QStringLiteral("M10RENVP123A456");
        v.MasseF2 = 1650;
        v.Cylindree = 1461;
        v.PuissanceKw = 66;
        v.PuissanceFiscale = 5;
        v.PlacesAssises = 5;
        v.Co2 = 104;
        v.Couleur = QStringLiteral("Gris platine");
        v.Genre = QStringLiteral("VP");
        v.Note = QStringLiteral("Client fidèle, préfère les rendez-vous du matin.");
        return TxVehicules::Enregistrer(v);
    };
    const int32_t id = vehicule("AB-123-CD", durand, renault, clio, 84500, "GO");
    vehicule("EF-456-GH", lefevre, peugeot, p308, 132000, "ES");
    vehicule("GA-001-RA", 0, renault, clio, 15, "EL");
    // A change of holder leaves a row of history.
    TxVehicule v = TxVehicules::Lire(id);
    v.IdClient = lefevre;
    TxVehicules::Enregistrer(v);
    // Dated by the save; the same day on every run.
    Connexion().DansTransaction([] { Connexion().Executer(QStringLiteral("UPDATE VEHICULES_HISTORIQUE SET JUSQU_AU = '2026-02-20'")); });
    TxReferences::Vider();
    return id;
}

void Remplir(TxVue* vue, QWidget* w)
{
    auto* d = new QVBoxLayout(vue);
    d->setContentsMargins(0, 0, 0, 0);
    d->addWidget(w);
}

std::function<void()> PlancheListe(TxVue* vue, bool)
{
    Ouvrir(vue);
    auto* v = new TxVueVehicules(vue);
    v->SetCle(QStringLiteral("VEHICULES.FICHIER"));
    Remplir(vue, v);
    return [v] { v->Activer(); };
}

template <class F>
F* Fiche(TxVue* vue, const QString& cle, const QString& enreg, const QString& page)
{
    auto* f = new F(vue);
    f->SetCle(cle);
    Remplir(vue, f);
    f->Ouvrir(enreg);
    if (!page.isEmpty())
        f->Sections()->Activer(page);
    return f;
}

std::function<void()> PlancheCarte(TxVue* vue, bool)
{
    const int32_t id = Ouvrir(vue);
    Fiche<TxVueFicheVehicule>(vue, QStringLiteral("VEHICULES.FICHIER.FICHE"), id > 0 ? QString::number(id) : QString(),
                              QStringLiteral("CARTE_GRISE"));
    return {};
}

std::function<void()> PlancheNotes(TxVue* vue, bool)
{
    const int32_t id = Ouvrir(vue);
    Fiche<TxVueFicheVehicule>(vue, QStringLiteral("VEHICULES.FICHIER.FICHE"), id > 0 ? QString::number(id) : QString(),
                              QStringLiteral("NOTES"));
    return {};
}

std::function<void()> PlancheNouveau(TxVue* vue, bool)
{
    Ouvrir(vue);
    auto* f = Fiche<TxVueFicheVehicule>(vue, QStringLiteral("VEHICULES.FICHIER.FICHE"), QStringLiteral("NOUVEAU:IMMAT=XY-987-ZT"),
                                        QString());
    f->ChVin()->SetTexte(QStringLiteral("VF1RFB00X6234567"));
    return {};
}

std::function<void()> PlancheMarque(TxVue* vue, bool)
{
    Ouvrir(vue);
    const int32_t id = TxMarquesVehicule::Trouver(QStringLiteral("Renault"), false);
    Fiche<TxVueFicheMarqueVehicule>(vue, QStringLiteral("VEHICULES.MARQUES.FICHE"), QString::number(id), QString());
    return {};
}

std::function<void()> PlancheModele(TxVue* vue, bool)
{
    Ouvrir(vue);
    const int32_t id = TxMarquesVehicule::Trouver(QStringLiteral("Peugeot"), false);
    auto* f = Fiche<TxVueFicheModeleVehicule>(vue, QStringLiteral("VEHICULES.MODELES.FICHE"), ArgumentNouveauModele(id), QString());
    f->ChNom()->SetTexte(QStringLiteral("2008"));
    return {};
}

std::function<void()> PlancheModeles(TxVue* vue, bool)
{
    Ouvrir(vue);
    auto* v = new TxVueModelesVehicule(vue);
    v->SetCle(QStringLiteral("VEHICULES.MODELES"));
    Remplir(vue, v);
    return [v] { v->Activer(); };
}

const bool Inscrites = InscrirePlanche(QStringLiteral("vehicules-liste"), QSize(1200, 520), PlancheListe)
    && InscrirePlanche(QStringLiteral("vehicule-carte-grise"), QSize(1100, 860), PlancheCarte)
    && InscrirePlanche(QStringLiteral("vehicule-notes"), QSize(1100, 860), PlancheNotes)
    && InscrirePlanche(QStringLiteral("vehicule-nouveau"), QSize(1100, 860), PlancheNouveau)
    && InscrirePlanche(QStringLiteral("vehicule-marque"), QSize(700, 360), PlancheMarque)
    && InscrirePlanche(QStringLiteral("vehicule-modele"), QSize(700, 390), PlancheModele)
    && InscrirePlanche(QStringLiteral("vehicules-modeles"), QSize(900, 400), PlancheModeles);

} // namespace

} // namespace zov::test
