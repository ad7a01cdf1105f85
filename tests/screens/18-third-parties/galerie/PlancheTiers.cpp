// Sheets of the third-party screens in the gallery, on a scratch copy of the
// model with a few customers: the customer list, the customer form's
// conditions and bank pages, the representative's and the carrier's forms.
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/lists/LectureFond.h"
#include "data/reference/Clients.h"
#include "data/reference/Familles.h"
#include "data/reference/ListesChoix.h"
#include "data/reference/Representants.h"
#include "screens/18-third-parties/Clients.h"
#include "screens/18-third-parties/Representants.h"
#include "screens/18-third-parties/Transporteurs.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "ui/foundation/Controles.h"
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

class TxEtatTiers : public QObject {
public:
    using QObject::QObject;
    ~TxEtatTiers() override
    {
        Session().Fermer();
        if (Dossier)
            Connexion().Fermer();
        TxReferences::Vider();
    }
    std::unique_ptr<QTemporaryDir> Dossier;
};

int32_t Client(const char* nom, const char* cp, const char* ville, bool actif, int32_t rep)
{
    TxFicheClient c = TxClients::Nouveau();
    c.Adresses[0].Nom = QString::fromUtf8(nom);
    c.Adresses[0].CodePostal = QString::fromLatin1(cp);
    c.Adresses[0].Ville = QString::fromUtf8(ville);
    c.Actif = actif;
    c.Famille = QStringLiteral("GAR");
    c.IdRepresentant = rep;
    c.EncoursAutorise = Monnaie::DepuisEntier(5000);
    c.EncoursDepasse = QStringLiteral("AVERTIR");
    c.Iban = QStringLiteral("FR7630006000011234567890189");
    c.Bic = QStringLiteral("AGRIFRPP");
    c.TitulaireCompte = c.Adresses[0].Nom;
    return TxClients::Enregistrer(c);
}

// A scratch dossier with a family, a representative and four customers;
// the id of the first customer, 0 without a model.
int32_t Ouvrir(TxVue* vue)
{
    auto* etat = new TxEtatTiers(vue);
    QString modele = qEnvironmentVariable("ZOV_MODELE");
    if (modele.isEmpty())
        modele = QCoreApplication::applicationDirPath() + QStringLiteral("/Modele.FDB");
    auto dossier = std::make_unique<QTemporaryDir>();
    const QString chemin = dossier->path() + QStringLiteral("/TIERS.FDB");
    if (Connexion().EstOuverte() || !QFileInfo::exists(modele) || !QFile::copy(modele, chemin)) {
        std::fprintf(stderr, "Base modèle introuvable (%s) : écrans des tiers sans dossier\n", modele.toUtf8().constData());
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
        for (const char* sql : {"UPDATE OR INSERT INTO PAYS (CODE, NOM, ZONE) VALUES ('FR', 'France', 'FR') MATCHING (CODE)",
                                "INSERT INTO SOCIETES (CODE, RAISON_SOCIALE, PAYS) VALUES ('GM', 'Garage Martin', 'FR')",
                                "UPDATE OR INSERT INTO DEVISES (CODE, LIBELLE, SYMBOLE) VALUES ('EUR', 'Euro', '€') MATCHING (CODE)",
                                "INSERT INTO TYPES_TARIF (CODE, LIBELLE) VALUES ('PRO', 'Professionnels')",
                                "INSERT INTO GRILLES_TRANSPORTEUR (CODE, LIBELLE) VALUES ('G1', 'Messagerie')"})
            Connexion().Executer(QString::fromUtf8(sql));
    });
    TxFicheTiers r = TxRepresentants::Nouveau();
    r.Adresses[0].Nom = QStringLiteral("Paul Vendeur");
    const int32_t rep = TxRepresentants::Enregistrer(r);
    TxFamilleClient fam = TxFamillesClient::Nouveau();
    fam.Code = QStringLiteral("GAR");
    fam.Libelle = QStringLiteral("Garages");
    fam.TypeTarif = QStringLiteral("PRO");
    fam.IdRepresentant = rep;
    TxFamillesClient::Enregistrer(fam);
    const int32_t premier = Client("Garage Martin", "37000", "TOURS", true, rep);
    Client("Carrosserie du Cher", "37100", "TOURS", true, rep);
    Client("Transports Rhône-Alpes Logistique", "69007", "LYON", true, 0);
    Client("Ancien client", "41000", "BLOIS", false, 0);
    TxReferences::Vider();
    return premier;
}

void Remplir(TxVue* vue, QWidget* w)
{
    auto* d = new QVBoxLayout(vue);
    d->setContentsMargins(0, 0, 0, 0);
    d->addWidget(w);
}

std::function<void()> PlancheClients(TxVue* vue, bool)
{
    Ouvrir(vue);
    auto* v = new TxVueClients(vue);
    v->SetCle(QStringLiteral("TIERS.CLIENTS"));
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

std::function<void()> PlancheClientConditions(TxVue* vue, bool)
{
    const int32_t id = Ouvrir(vue);
    Fiche<TxVueFicheClient>(vue, QStringLiteral("TIERS.CLIENTS.FICHE"), id > 0 ? QString::number(id) : QString(),
                            QStringLiteral("CONDITIONS"));
    return {};
}

std::function<void()> PlancheClientBanque(TxVue* vue, bool)
{
    const int32_t id = Ouvrir(vue);
    Fiche<TxVueFicheClient>(vue, QStringLiteral("TIERS.CLIENTS.FICHE"), id > 0 ? QString::number(id) : QString(),
                            QStringLiteral("BANQUE"));
    return {};
}

std::function<void()> PlancheRepresentant(TxVue* vue, bool)
{
    Ouvrir(vue);
    auto* f = Fiche<TxVueFicheRepresentant>(vue, QStringLiteral("TIERS.REPRESENTANTS.FICHE"), QStringLiteral("0"), QString());
    f->ChNom()->SetTexte(QStringLiteral("Julie Commerciale"));
    return {};
}

std::function<void()> PlancheTransporteur(TxVue* vue, bool)
{
    Ouvrir(vue);
    auto* f = Fiche<TxVueFicheTransporteur>(vue, QStringLiteral("TIERS.TRANSPORTEURS.FICHE"), QStringLiteral("0"),
                                            QStringLiteral("CONDITIONS"));
    f->ChNom()->SetTexte(QStringLiteral("Transports Rapides"));
    return {};
}

const bool Inscrites = InscrirePlanche(QStringLiteral("tiers-clients"), QSize(1200, 520), PlancheClients)
    && InscrirePlanche(QStringLiteral("client-conditions"), QSize(940, 780), PlancheClientConditions)
    && InscrirePlanche(QStringLiteral("client-banque"), QSize(940, 780), PlancheClientBanque)
    && InscrirePlanche(QStringLiteral("representant"), QSize(940, 780), PlancheRepresentant)
    && InscrirePlanche(QStringLiteral("transporteur"), QSize(940, 780), PlancheTransporteur);

} // namespace

} // namespace zov::test
