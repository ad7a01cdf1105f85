// Sheets of the third-party screens in the gallery, on a scratch copy of the
// model with a few customers: the customer list, the customer form's
// conditions, bank and e-invoicing addresses pages, the address dialog, the
// representative's and the carrier's forms.
#include "core/Connexion.h"
#include "data/reference/Clients.h"
#include "data/reference/Familles.h"
#include "data/reference/ListesChoix.h"
#include "data/reference/Representants.h"
#include "einvoice/AdressesFe.h"
#include "einvoice/Plateformes.h"
#include "screens/18-third-parties/AdressesFeClient.h"
#include "screens/18-third-parties/Clients.h"
#include "screens/18-third-parties/Representants.h"
#include "screens/18-third-parties/Transporteurs.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "tests/ui/foundation/support/PlancheEcran.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>

#include <memory>

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planche_tiers {

// A dialog's window shown inside the sheet.
void Poser(TxVue* vue, QWidget* fenetre, int x, int y)
{
    // Qt::Widget strips the window flags, which turns the dialog into a child drawn inside the
    // sheet. Changing the parent hides a widget, so show must come last.
    fenetre->setParent(vue, Qt::Widget);
    fenetre->move(vue->Echelle(x), vue->Echelle(y));
    fenetre->show();
}

int32_t Client(const char* nom, const char* cp, const char* ville, bool actif, int32_t rep)
{
    // Saves a complete customer and returns its id; a rep of 0 leaves it without representative.
    // The identifiers agree with each other: SIREN 542107651 begins the SIRET 54210765100011 and
    // ends the VAT number. The e-invoicing sheets build their addresses on that same SIREN.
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
    c.Statut = QStringLiteral("ENTREPRISE");
    c.TypeIdentifiant = 1;
    c.Identifiant = QStringLiteral("54210765100011");
    c.AssujettiTva = true;
    c.NumeroTva = QStringLiteral("FR12542107651");
    return TxClients::Enregistrer(c);
}

// A scratch dossier with a family, a representative and four customers;
// the id of the first customer, 0 without a model.
int32_t Ouvrir(TxVue* vue)
{
    const auto* dossier = new TxDossierPlanche(vue, QStringLiteral("TIERS.FDB"), "écrans des tiers");
    // Callers take 0 as "no customer": they open an empty form or leave the sheet blank.
    if (!dossier->Ouvert())
        return 0;
    Connexion().DansTransaction([] {
        // Codes the later records refer to, such as tariff PRO for the family. France and the euro
        // use UPDATE OR INSERT because the model may already hold them, where a plain INSERT could
        // fail on a duplicate code.
        for (const char* sql : {"UPDATE OR INSERT INTO PAYS (CODE, NOM, ZONE) VALUES ('FR', 'France', 'FR') MATCHING (CODE)",
                                "INSERT INTO SOCIETES (CODE, RAISON_SOCIALE, PAYS) VALUES ('GM', 'Garage Martin', 'FR')",
                                "UPDATE OR INSERT INTO DEVISES (CODE, LIBELLE, SYMBOLE) VALUES ('EUR', 'Euro', '€') MATCHING (CODE)",
                                "INSERT INTO TYPES_TARIF (CODE, LIBELLE) VALUES ('PRO', 'Professionnels')",
                                "INSERT INTO GRILLES_TRANSPORTEUR (CODE, LIBELLE) VALUES ('G1', 'Messagerie')"})
            Connexion().Executer(QString::fromUtf8(sql));
    });
    // The order follows the references: the representative's id goes into the family and the
    // customers, and the family GAR must exist before Client names it.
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
    // The inactive customer lets the list show that state too.
    Client("Ancien client", "41000", "BLOIS", false, 0);
    // Emptied once all the rows are written and before a screen is built, so that no screen works
    // from references read earlier.
    TxReferences::Vider();
    return premier;
}

std::function<void()> PlancheClients(TxVue* vue, bool)
{
    Ouvrir(vue);
    auto* v = PoserEcran<TxVueClients>(vue, QStringLiteral("TIERS.CLIENTS"));
    // The gallery gets a function to call later, which activates the list; v stays valid as long
    // as the sheet keeps the screen. The other sheets return an empty function because they have
    // nothing left to do.
    return [v] { v->Activer(); };
}

std::function<void()> PlancheClientConditions(TxVue* vue, bool)
{
    const int32_t id = Ouvrir(vue);
    // An empty key replaces the id when there is no customer, and the last argument picks the page
    // shown first.
    Fiche<TxVueFicheClient>(vue, QStringLiteral("TIERS.CLIENTS.FICHE"), id > 0 ? QString::number(id) : QString(),
                            QStringLiteral("CONDITIONS"));
    return {};
}

std::function<void()> PlancheClientBanque(TxVue* vue, bool)
{
    const int32_t id = Ouvrir(vue);
    // The page has something to show because Client fills in the IBAN, the BIC and the account
    // holder.
    Fiche<TxVueFicheClient>(vue, QStringLiteral("TIERS.CLIENTS.FICHE"), id > 0 ? QString::number(id) : QString(),
                            QStringLiteral("BANQUE"));
    return {};
}

// Three addresses: the company's (default, from the directory), an
// establishment the directory no longer gives, a service typed by hand.
std::function<void()> PlancheClientAdressesFe(TxVue* vue, bool)
{
    const int32_t id = Ouvrir(vue);
    if (id > 0) {
        for (const char* adresse : {"542107651", "542107651_54210765100029", "542107651_COMPTA"}) {
            TxAdresseFe a;
            // Each address hangs on the customer by its id, so nothing can be saved without one.
            a.IdTiers = id;
            a.Adresse = QString::fromLatin1(adresse);
            a.Libelle = a.Adresse.endsWith(QLatin1String("COMPTA")) ? QStringLiteral("Service comptable") : QString();
            TxAdressesFe::Enregistrer(a);
        }
        Connexion().DansTransaction([id] {
            // Enregistrer writes the addresses first, then this update turns two of them into
            // directory lines. The comparison gives ACTIVE its value: true for 542107651, false
            // for the establishment. The typed service is left out by the last condition. A fixed
            // check time keeps the picture the same from one run to the next.
            Connexion().Executer(QStringLiteral("UPDATE TIERS_ADRESSES_FE SET SOURCE = 'ANNUAIRE', ACTIVE = (ADRESSE = '542107651'), "
                                                "VERIFIEE_LE = TIMESTAMP '2026-12-14 09:30:00' WHERE ID_TIERS = ? AND ADRESSE <> '542107651_COMPTA'"),
                                 {id});
        });
    }
    auto* f = Fiche<TxVueFicheClient>(vue, QStringLiteral("TIERS.CLIENTS.FICHE"), id > 0 ? QString::number(id) : QString(),
                                      QStringLiteral("ADRESSES_FE"));
    // The form may have no such page, so the pointer is tested before a line is chosen.
    if (f->PageAdressesFe())
        f->PageAdressesFe()->Choisir(1);
    return {};
}

// The address dialog twice: a service being typed, and an establishment
// whose SIRET belongs to another SIREN.
std::function<void()> PlancheAdresseFe(TxVue* vue, bool)
{
    if (Ouvrir(vue) <= 0)
        return {};
    // Owns the two dialog drivers. As plain locals they would be destroyed on return, while their
    // windows must stay in the sheet; as a child of vue, this object goes when the sheet does.
    struct TxPilotes : QObject {
        std::unique_ptr<TxPiloteAdresseFe> Service, Etablissement;
    };
    auto* garde = new TxPilotes;
    garde->setParent(vue);
    TxAdresseFe a;
    garde->Service = std::make_unique<TxPiloteAdresseFe>(a, QStringLiteral("542107651"), QStringLiteral("Nouvelle adresse de facturation électronique"));
    // The type is chosen before the complement is filled in, since it says how the complement is
    // to be read: a free suffix here, a SIRET for the second dialog.
    garde->Service->LsType()->ChoisirCode(QStringLiteral("SUFFIXE"));
    garde->Service->ChComplement()->SetTexte(QStringLiteral("COMPTA"));
    garde->Service->ChLibelle()->SetTexte(QStringLiteral("Service comptable"));
    Poser(vue, garde->Service->Fenetre(), 12, 12);
    garde->Etablissement =
        std::make_unique<TxPiloteAdresseFe>(a, QStringLiteral("542107651"), QStringLiteral("Nouvelle adresse de facturation électronique"));
    garde->Etablissement->LsType()->ChoisirCode(QStringLiteral("SIRET"));
    garde->Etablissement->ChComplement()->SetTexte(QStringLiteral("98765432100011"));
    // The SIRET starts with 987654321, not with the customer's 542107651. The error text comes
    // from the same check the application offers, and it needs the complement already set because
    // Adresse() is read from the dialog.
    garde->Etablissement->ChComplement()->Refuser(
        TxAdressesFe::ErreurAdresse(garde->Etablissement->Adresse(), QStringLiteral("542107651")));
    Poser(vue, garde->Etablissement->Fenetre(), 592, 12);
    return {};
}

// The first box that ouvrir shows, drawn into the sheet at (x, y), then cancelled.
void Boite(TxVue* vue, int x, int y, const std::function<void()>& ouvrir)
{
    // Stays an empty label if ouvrir shows no box.
    auto* image = new QLabel(vue);
    image->move(vue->Echelle(x), vue->Echelle(y));
    const auto avant = SurMontrerModal;
    // Takes the place of the modal display, so no box waits for a user. The first one is shown,
    // laid out by processEvents and copied into the label; once the label has a picture, later
    // boxes are just answered.
    SurMontrerModal = [image](QDialog* d) {
        if (image->pixmap().isNull()) {
            d->show();
            QCoreApplication::processEvents();
            image->setPixmap(d->grab());
            image->adjustSize();
            d->hide();
        }
        // Cancel makes the calling code go on as if the user had declined, so what the box offered
        // is not carried out.
        return int(mrCancel);
    };
    ouvrir();
    // The former hook is put back at once: this one is meant for the boxes of this call, which
    // ouvrir must therefore show before it returns.
    SurMontrerModal = avant;
}

// The directory's boxes: the choice of the default among its active lines,
// the offer at the opening of a customer with a SIREN and no address, and
// the refusal of a dossier without platform.
std::function<void()> PlancheAdressesFeAnnuaire(TxVue* vue, bool)
{
    const int32_t id = Ouvrir(vue);
    if (id <= 0)
        return {};
    // These lines live in memory and are not saved. The customer must remain without address in
    // the database, or the offer drawn last would have no reason to appear.
    QVector<TxAdresseFe> actives;
    for (const char* adresse : {"542107651", "542107651_54210765100029", "542107651_COMPTA"}) {
        TxAdresseFe a;
        a.Adresse = QString::fromLatin1(adresse);
        a.TypeAdresse = TxAdressesFe::TypeDe(a.Adresse);
        actives << a;
    }
    struct TxGarde : QObject {
        std::unique_ptr<TxPiloteDefautAnnuaire> Choix;
    };
    // Keeps the driver alive with the sheet after this function returns.
    auto* garde = new TxGarde;
    garde->setParent(vue);
    garde->Choix = std::make_unique<TxPiloteDefautAnnuaire>(actives);
    Poser(vue, garde->Choix->Fenetre(), 12, 12);
    // The customer's page, off the sheet, for its own boxes.
    auto* cache = new QWidget(vue);
    // The page needs a parent widget, but its boxes alone are to be seen.
    cache->hide();
    TxHoteAdressesFe hote;
    // Captured by value: the page calls this later, when a reference to a local could be dead.
    hote.IdClient = [id] { return id; };
    hote.SirenEnTete = [] { return QStringLiteral("542107651"); };
    auto* page = new TxPageAdressesFe(vue, cache, hote);
    page->Remplir(id);
    // Comes before the platform is saved below, which is what makes this call end in the refusal.
    Boite(vue, 560, 12, [page] { page->LireAnnuaire(); });
    // The settings are read, changed and saved back, so fields not set here keep their values.
    TxReglagesPlateforme r = TxPlateformes::Lire();
    r.Code = QStringLiteral("SUPERPDP");
    r.ModeAcces = QStringLiteral("IDENTIFIANTS");
    r.ClientId = QStringLiteral("garage-martin");
    r.Secret = QStringLiteral("secret");
    TxPlateformes::Enregistrer(r);
    // With a platform in place, a SIREN and no address, the page now makes its offer; Boite
    // answers cancel, so it goes no further.
    Boite(vue, 560, 300, [page] { page->ProposerAnnuaire(); });
    return {};
}

std::function<void()> PlancheRepresentant(TxVue* vue, bool)
{
    Ouvrir(vue);
    // Key "0" opens the form on a new record; the name is typed into the field and is not saved.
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

// Registration happens while this constant is initialised, before the gallery looks for its
// sheets. The && chain stops at the first one that returns false, and the sheets after it are then
// not registered. Each size must hold the positions used above: in adresse-fe the second dialog
// starts at 592 of 1180.
const bool Inscrites = InscrirePlanche(QStringLiteral("tiers-clients"), QSize(1200, 520), PlancheClients)
    && InscrirePlanche(QStringLiteral("client-conditions"), QSize(940, 780), PlancheClientConditions)
    && InscrirePlanche(QStringLiteral("client-banque"), QSize(940, 780), PlancheClientBanque)
    && InscrirePlanche(QStringLiteral("client-adresses-fe"), QSize(940, 780), PlancheClientAdressesFe)
    && InscrirePlanche(QStringLiteral("adresse-fe"), QSize(1180, 500), PlancheAdresseFe)
    && InscrirePlanche(QStringLiteral("adresses-fe-annuaire"), QSize(1180, 560), PlancheAdressesFeAnnuaire)
    && InscrirePlanche(QStringLiteral("representant"), QSize(940, 780), PlancheRepresentant)
    && InscrirePlanche(QStringLiteral("transporteur"), QSize(940, 780), PlancheTransporteur);

} // namespace galerie_planche_tiers

} // namespace zov::test
