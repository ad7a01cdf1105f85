// Sheets of the third-party screens in the gallery, on a scratch copy of the
// model with a few customers: the customer list, the customer form's
// conditions and bank pages, the representative's and the carrier's forms.
#include "core/Connexion.h"
#include "data/reference/Clients.h"
#include "data/reference/Familles.h"
#include "data/reference/ListesChoix.h"
#include "data/reference/Representants.h"
#include "screens/18-third-parties/Clients.h"
#include "screens/18-third-parties/Representants.h"
#include "screens/18-third-parties/Transporteurs.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "tests/ui/foundation/support/PlancheEcran.h"
#include "ui/foundation/Controles.h"

namespace zov::test {

namespace {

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
    const auto* dossier = new TxDossierPlanche(vue, QStringLiteral("TIERS.FDB"), "écrans des tiers");
    if (!dossier->Ouvert())
        return 0;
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

std::function<void()> PlancheClients(TxVue* vue, bool)
{
    Ouvrir(vue);
    auto* v = PoserEcran<TxVueClients>(vue, QStringLiteral("TIERS.CLIENTS"));
    return [v] { v->Activer(); };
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
