/*
 * Drives the list and the form of three small code-and-label tables from one description each.
 * Construire fills a TxMembreSimple per table with its words, its SQL, its optional fields and the
 * functions that convert between the table's own record and the common TxLigneSimple.
 * TablesSimples keeps these descriptions for the life of the program, and MembreSimple finds one
 * by key. The list view turns a description into a TxListeReference; the form loads a line into
 * FL, shows it, checks the fields, then saves a copy and reads it back. Both views share the same
 * deletion rule, which counts the uses of the code.
 */
#include "screens/29-settings/TablesSimples.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "core/Types.h"
#include "data/lists/Source.h"
#include "data/reference/ListesChoix.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "data/reference/TablesReference.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"


#include <cmath>

namespace zov {

namespace {

// The rank typed, to the nearest whole number, a half to the even one.
int32_t Rang(double valeur)
{
    // Floor, not a plain cast, keeps the remainder between 0 and 1 for negative values too: -1.5
    // gives -2 and 0.5.
    const double bas = std::floor(valeur);
    const double reste = valeur - bas;
    // On an exact half, only an odd floor moves up: 2.5 stays at 2, 3.5 becomes 4. The result must
    // fit an int32_t, which the form's maximum of 9999 ensures on the high side.
    if (reste > 0.5 || (reste == 0.5 && std::fmod(bas, 2.0) != 0))
        return int32_t(bas + 1);
    return int32_t(bas);
}

// A yes/no column, in the dossier's words.
QString Oui(const char* expression, const char* alias)
{
    // The column comes out as text, not as a boolean, which is why the lists declare it tcTexte
    // and the greying of inactive rows compares it with a word.
    return CasOuiNon(QLatin1String(expression)) + QStringLiteral(" AS ") + QLatin1String(alias);
}

// To add a table, append a block here: the list and the form need no code of their own as long as
// TxLigneSimple can carry its fields. Flags left unset, such as AvecOrdre, leave the matching
// field out of the form.
QVector<TxMembreSimple> Construire()
{
    QVector<TxMembreSimple> v;
    {
        TxMembreSimple m;
        m.Cle = QStringLiteral("PARAM.SECTEURS_GEO");
        m.CleFiche = QStringLiteral("PARAM.SECTEURS_GEO.FICHE");
        m.Titre = Traduire("Secteurs géographiques");
        m.TitreFiche = Traduire("Fiche secteur géographique");
        m.Nouveau = Traduire("Nouveau secteur géographique");
        m.Singulier = Traduire("secteur géographique");
        m.Pluriel = Traduire("secteurs géographiques");
        m.Table = QStringLiteral("SECTEURS_GEO");
        m.Liste = QStringLiteral("secteursgeo");
        // The count is a subquery per sector, so a sector without customers still gets its row,
        // with 0, which the greying below relies on.
        m.Sql = QStringLiteral("SELECT S.CODE, S.LIBELLE,  (SELECT COUNT(*) FROM TIERS_CLIENT C WHERE C.SECTEUR_GEO = S.CODE)    "
                               "AS NB_CLIENTS  FROM SECTEURS_GEO S");
        m.Colonnes = {{QStringLiteral("CODE"), Traduire("Code"), tcTexte, 140, true},
                      {QStringLiteral("LIBELLE"), Traduire("Libellé"), tcTexte, 360, true},
                      {QStringLiteral("NB_CLIENTS"), Traduire("Clients"), tcEntier, 100}};
        // A sector no customer carries is greyed.
        m.Grisages = {{QStringLiteral("NB_CLIENTS"), QStringLiteral("0")}};
        m.RefusUn = Traduire("%d client est rattaché à ce secteur : il ne peut pas être supprimé.");
        m.RefusPlusieurs = Traduire("%d clients sont rattachés à ce secteur : il ne peut pas être supprimé.");
        m.Lire = [](const QString& c) {
            const TxSecteurGeo s = TxSecteursGeo::Lire(c);
            TxLigneSimple l;
            l.Code = s.Code;
            l.Libelle = s.Libelle;
            l.Existant = s.Existant;
            return l;
        };
        // An existing sector is read again before the line is laid over it, so whatever the line
        // does not carry keeps its stored value. The code returned by the save goes back into l,
        // where Ecrire picks it up to reload the row.
        m.Enregistrer = [](TxLigneSimple& l) {
            TxSecteurGeo s = l.Existant ? TxSecteursGeo::Lire(l.Code) : TxSecteursGeo::Nouveau();
            s.Code = l.Code;
            s.Libelle = l.Libelle;
            s.Existant = l.Existant;
            l.Code = TxSecteursGeo::Enregistrer(s);
        };
        m.Existe = &TxSecteursGeo::Existe;
        m.NbUtilisations = &TxSecteursGeo::NbUtilisations;
        m.Supprimer = &TxSecteursGeo::Supprimer;
        v << m;
    }
    {
        TxMembreSimple m;
        m.Cle = QStringLiteral("PARAM.TYPES_TARIFS");
        m.CleFiche = QStringLiteral("PARAM.TYPES_TARIFS.FICHE");
        m.Titre = Traduire("Types de tarifs");
        m.TitreFiche = Traduire("Fiche type de tarif");
        m.Nouveau = Traduire("Nouveau type de tarif");
        m.Singulier = Traduire("type de tarif");
        m.Pluriel = Traduire("types de tarifs");
        m.Table = QStringLiteral("TYPES_TARIF");
        // These flags give the form its rank field and its two boxes. AvecOrdre also makes the
        // list sort by rank, and AvecActif greys the inactive rows.
        m.AvecOrdre = m.AvecActif = m.AvecTtc = true;
        m.Liste = QStringLiteral("typestarif");
        // TTC goes through COALESCE so that a null reads as no; ACTIF is taken as it is.
        m.Sql = QStringLiteral("SELECT T.CODE, T.LIBELLE, T.ORDRE, ") + Oui("T.ACTIF", "ACTIF") + QStringLiteral(", ")
            + Oui("COALESCE(T.TTC, FALSE)", "TTC")
            + QStringLiteral(", T.ARRONDI, (SELECT COUNT(*) FROM TIERS_CLIENT C WHERE C.TYPE_TARIF = T.CODE) AS NB_CLIENTS "
                             "FROM TYPES_TARIF T");
        m.Colonnes = {{QStringLiteral("CODE"), Traduire("Code"), tcTexte, 140, true},
                      {QStringLiteral("LIBELLE"), Traduire("Libellé"), tcTexte, 320, true},
                      {QStringLiteral("ORDRE"), Traduire("Ordre"), tcEntier, 90},
                      {QStringLiteral("NB_CLIENTS"), Traduire("Clients"), tcEntier, 100},
                      {QStringLiteral("TTC"), Traduire("TTC"), tcTexte, 70},
                      {QStringLiteral("ARRONDI"), Traduire("Arrondi"), tcTexte, 120},
                      {QStringLiteral("ACTIF"), Traduire("Actif"), tcTexte, 90}};
        m.RefusUn = Traduire("%d client porte ce type de tarif : il ne peut pas être supprimé.");
        m.RefusPlusieurs = Traduire("%d clients portent ce type de tarif : il ne peut pas être supprimé.");
        // Added to the refusal only when the deletion is asked from the list; the box it names is
        // on the form.
        m.ConseilListe = Traduire("Décochez « Proposé à la saisie » pour cesser de le proposer.");
        m.Lire = [](const QString& c) {
            const TxTypeTarif t = TxTypesTarif::Lire(c);
            TxLigneSimple l;
            l.Code = t.Code;
            l.Libelle = t.Libelle;
            l.Ordre = t.Ordre;
            l.Actif = t.Actif;
            l.Ttc = t.Ttc;
            l.Existant = t.Existant;
            return l;
        };
        m.Enregistrer = [](TxLigneSimple& l) {
            // Currency and rounding are not shown here: the stored ones stay.
            TxTypeTarif t = l.Existant ? TxTypesTarif::Lire(l.Code) : TxTypesTarif::Nouveau();
            t.Code = l.Code;
            t.Libelle = l.Libelle;
            t.Ordre = l.Ordre;
            t.Actif = l.Actif;
            t.Ttc = l.Ttc;
            t.Existant = l.Existant;
            l.Code = TxTypesTarif::Enregistrer(t);
        };
        m.Existe = &TxTypesTarif::Existe;
        m.NbUtilisations = &TxTypesTarif::NbUtilisations;
        m.Supprimer = &TxTypesTarif::Supprimer;
        v << m;
    }
    {
        TxMembreSimple m;
        m.Cle = QStringLiteral("PARAM.CIVILITES");
        m.CleFiche = QStringLiteral("PARAM.CIVILITES.FICHE");
        m.Titre = Traduire("Civilités");
        m.TitreFiche = Traduire("Fiche civilité");
        m.Nouveau = Traduire("Nouvelle civilité");
        m.Singulier = Traduire("civilité");
        m.Pluriel = Traduire("civilités");
        // Chooses the feminine agreement in the sentences built around the singular name, in the
        // list as in the form.
        m.Feminin = true;
        m.Table = QStringLiteral("CIVILITES");
        m.AvecOrdre = true;
        m.Liste = QStringLiteral("civilites");
        m.Sql = QStringLiteral("SELECT V.CODE, V.LIBELLE, V.ORDRE,  (SELECT COUNT(*) FROM TIERS_ADRESSES A WHERE A.CIVILITE = V.CODE)    "
                               "AS NB_ADRESSES,  (SELECT COUNT(*) FROM TIERS_CONTACTS K WHERE K.CIVILITE = V.CODE)    AS NB_CONTACTS  "
                               "FROM CIVILITES V");
        m.Colonnes = {{QStringLiteral("CODE"), Traduire("Code"), tcTexte, 130, true},
                      {QStringLiteral("LIBELLE"), Traduire("Libellé"), tcTexte, 300, true},
                      {QStringLiteral("ORDRE"), Traduire("Ordre"), tcEntier, 90},
                      {QStringLiteral("NB_ADRESSES"), Traduire("Adresses"), tcEntier, 100},
                      {QStringLiteral("NB_CONTACTS"), Traduire("Contacts"), tcEntier, 100}};
        // One wording serves both kinds of use, unlike the list, which counts addresses and
        // contacts in separate columns.
        m.RefusUn = Traduire("%d adresse ou contact porte cette civilité : elle ne peut pas être supprimée.");
        m.RefusPlusieurs = Traduire("%d adresses ou contacts portent cette civilité : elle ne peut pas être supprimée.");
        m.Lire = [](const QString& c) {
            const TxCivilite t = TxCivilites::Lire(c);
            TxLigneSimple l;
            l.Code = t.Code;
            l.Libelle = t.Libelle;
            l.Ordre = t.Ordre;
            l.Existant = t.Existant;
            return l;
        };
        m.Enregistrer = [](TxLigneSimple& l) {
            TxCivilite t = l.Existant ? TxCivilites::Lire(l.Code) : TxCivilites::Nouveau();
            t.Code = l.Code;
            t.Libelle = l.Libelle;
            t.Ordre = l.Ordre;
            t.Existant = l.Existant;
            l.Code = TxCivilites::Enregistrer(t);
        };
        m.Existe = &TxCivilites::Existe;
        m.NbUtilisations = &TxCivilites::NbUtilisations;
        m.Supprimer = &TxCivilites::Supprimer;
        v << m;
    }
    return v;
}

// Bundles what the shared list and form code needs to delete a row or test a code. The refusal is
// worked out when it is asked for, so it reflects the uses at that moment.
TxServiceReference ServiceMembre(const TxMembreSimple& m, bool depuisListe)
{
    TxServiceReference s;
    // The description is captured by reference, so it must outlive the service. The entries of
    // TablesSimples do; a temporary TxMembreSimple would leave the function with a dangling
    // reference.
    s.Refus = [&m, depuisListe](const QString& code) { return MotifNonSuppressionSimple(m, code, depuisListe); };
    s.Supprimer = m.Supprimer;
    s.Existe = m.Existe;
    s.Liste = m.Liste;
    return s;
}

// Translates a description into what the shared list view expects. It passes true to
// ServiceMembre, so refusals made here can end with the table's advice.
TxListeReference DescriptionListe(const TxMembreSimple& m)
{
    TxListeReference d;
    d.Titre = m.Titre;
    d.CleFiche = m.CleFiche;
    d.Singulier = m.Singulier;
    d.Pluriel = m.Pluriel;
    d.Feminin = m.Feminin;
    // The SQL text is copied into the function, which therefore does not depend on m, unlike the
    // refusal in ServiceMembre.
    d.Sql = [sql = m.Sql] { return sql; };
    d.Colonnes = m.Colonnes;
    // The code breaks ties between equal ranks: B at rank 1, A at rank 1 and C at rank 2 are
    // listed A, B, C.
    if (m.AvecOrdre)
        d.Tri = {{QStringLiteral("ORDRE"), stCroissant}, {QStringLiteral("CODE"), stCroissant}};
    else
        d.Tri = {{QStringLiteral("CODE"), stCroissant}};
    // The word must match what the ACTIF column yields for no, otherwise inactive rows are not
    // greyed. The table's own greyings are added after it, not instead of it.
    if (m.AvecActif)
        d.Grisages << TxGrisageReference{QStringLiteral("ACTIF"), Traduire("Non")};
    d.Grisages << m.Grisages;
    d.Service = ServiceMembre(m, true);
    d.AlerterEchec = false;
    return d;
}

} // namespace

const QVector<TxMembreSimple>& TablesSimples()
{
    // Built at the first call and never changed afterwards, so references and pointers to its
    // entries stay valid. The titles are translated at that moment too and keep the language then
    // in force.
    static const QVector<TxMembreSimple> v = Construire();
    return v;
}

const TxMembreSimple* MembreSimple(const QString& cle)
{
    for (const TxMembreSimple& m : TablesSimples())
        if (m.Cle == cle || m.CleFiche == cle)
            return &m;
    return nullptr;
}

// An empty answer means the code may be deleted; otherwise the text is the reason to show. With 3
// customers on a price type, the plural sentence is filled with 3, and from the list the advice on
// unticking the box follows after a space.
QString MotifNonSuppressionSimple(const TxMembreSimple& m, const QString& code, bool depuisListe)
{
    const int32_t n = m.NbUtilisations(code);
    if (n <= 0)
        return {};
    QString t = Format(n == 1 ? m.RefusUn : m.RefusPlusieurs, {n});
    if (depuisListe && !m.ConseilListe.isEmpty())
        t += u' ' + m.ConseilListe;
    return t;
}

// ----- The list ----------------------------------------------------------------------------

TxVueTableSimple::TxVueTableSimple(const TxMembreSimple& membre, QWidget* parent)
    : TxVueListeReference(DescriptionListe(membre), parent), FM(membre)
{
}

// ----- The form ----------------------------------------------------------------------------

TxVueFicheSimple::TxVueFicheSimple(const TxMembreSimple& membre, QWidget* parent)
    : TxVueFicheReference(ServiceMembre(membre, false), parent), FM(membre)
{
    // By now the base class has already been given its service, built from the constructor's
    // parameter and not from FM, because members are initialised after the base.
    SetTitre(FM.TitreFiche);
    SetTitres({.Nouveau = FM.Nouveau, .Objet = TxObjet::Defini(FM.Singulier, FM.Feminin), .OngletParCode = true});
    QWidget* contenu = AjouterPageReference(this, 580, 200, GlypheColis);

    AjouterCode(contenu, 20, 16, 160, FM.LongueurCode, true);
    AjouterLibelle(contenu, 200, 16, 340, FM.LongueurLibelle);
    int y = 100;
    // Each optional field is made only if the table has it. Afficher, Lire and SousTitreFiche test
    // the pointers, not the flags, so a new optional field needs the same test there.
    if (FM.AvecOrdre) {
        FNbOrdre = xPlacer(new TZov_Nombre, contenu, 20, y, 160, 72);
        FNbOrdre->setObjectName(QStringLiteral("Ordre"));
        FNbOrdre->SetTitre(Traduire("Ordre"));
        FNbOrdre->SetDecimales(0);
        FNbOrdre->SetMaximum(9999);
        FNbOrdre->SetMessage(Traduire("Rang dans le déroulant"));
    }
    if (FM.AvecTtc) {
        // The box is 28 high and starts 24 lower, which puts it within the 72 of the rank field
        // beside it.
        FCbTtc = xPlacer(new TZov_Case, contenu, 200, y + 24, 200, 28);
        FCbTtc->setObjectName(QStringLiteral("Ttc"));
        FCbTtc->SetLibelle(Traduire("Prix TTC"));
    }
    if (FM.AvecParent) {
        FLdParent = xPlacer(new TZov_ListeDeroulante, contenu, 20, y, 340, 72);
        FLdParent->setObjectName(QStringLiteral("Parent"));
        FLdParent->SetTitre(Traduire("Famille parente"));
        FLdParent->SetAvecVide(true);
    }
    if (FM.AvecActif) {
        FCbActif = xPlacer(new TZov_Case, contenu, 400, y + 24, 220, 28);
        FCbActif->setObjectName(QStringLiteral("Actif"));
        FCbActif->SetLibelle(Traduire("Proposé à la saisie"));
    }
    DefinirTailleNaturelle(600, 360);
    SurveillerControles(this);
}

void TxVueFicheSimple::Charger(const QString& cle)
{
    // An empty key opens a blank line for a new row.
    FL = cle.isEmpty() ? TxLigneSimple() : FM.Lire(cle);
    // A key that finds nothing is an error. Without this test the line, not being marked Existant,
    // would pass for a new row with an editable code, and saving would try to create it.
    if (!cle.isEmpty() && !FL.Existant)
        throw EZov(Format(Traduire("Ce code n'existe plus : %s"), {cle}));
    Afficher();
}

void TxVueFicheSimple::Afficher()
{
    // The code can be typed only while the row is new, since other records refer to it by that
    // code.
    ChCode()->SetTexte(FL.Code);
    ChCode()->SetLectureSeule(FL.Existant);
    ChCode()->SetMessage(FL.Existant ? Traduire("Figé : les fiches le portent") : QString());
    ChLibelle()->SetTexte(FL.Libelle);
    if (FNbOrdre)
        FNbOrdre->SetValeur(FL.Ordre);
    if (FCbActif)
        FCbActif->SetCoche(FL.Actif);
    if (FCbTtc)
        FCbTtc->SetCoche(FL.Ttc);
    if (FLdParent) {
        // Its descendants are not offered: a family is never its own parent.
        FLdParent->Definir(FM.Parents(FL.Code));
        FLdParent->SetValeur(FL.Parent);
    }
}

// Copies into l only what the form shows; the rest of l is left alone, so the caller must start
// from the loaded line. An existing row's code is not read from its field.
void TxVueFicheSimple::Lire(TxLigneSimple& l) const
{
    // Must stay the same conversion as in Valider, or the code tested there would not be the one
    // saved: ab1 is checked and stored as AB1.
    if (!l.Existant)
        l.Code = QLocale().toUpper(Rogner(ChCode()->Texte()));
    l.Libelle = Rogner(ChLibelle()->Texte());
    if (FNbOrdre)
        l.Ordre = Rang(FNbOrdre->Valeur());
    if (FCbActif)
        l.Actif = FCbActif->Coche();
    if (FCbTtc)
        l.Ttc = FCbTtc->Coche();
    if (FLdParent)
        l.Parent = FLdParent->Valeur();
}

// Stops at the first field refused and puts the focus on it when it is empty, the code before the
// label.
bool TxVueFicheSimple::Valider()
{
    // An existing row skips the code tests: its own code would be found as already taken.
    if (!FL.Existant) {
        const QString code = QLocale().toUpper(Rogner(ChCode()->Texte()));
        if (code.isEmpty()) {
            ChCode()->Refuser(Traduire("Obligatoire"));
            ChCode()->Focaliser();
            return false;
        }
        if (RefuserCodePris(code))
            return false;
    }
    if (Rogner(ChLibelle()->Texte()).isEmpty()) {
        ChLibelle()->Refuser(Traduire("Obligatoire"));
        ChLibelle()->Focaliser();
        return false;
    }
    return true;
}

QString TxVueFicheSimple::Ecrire()
{
    // Works on a copy, so FL still describes the loaded row if the save throws.
    TxLigneSimple l = FL;
    Lire(l);
    FM.Enregistrer(l);
    // Emptied after the save, not before, so that a list read again from then on includes the
    // change.
    TxReferences::Vider(FM.Liste);
    // The row is read back under the code the save returned, and the fields are filled again from
    // it. A row just created thus becomes an existing one, and Afficher locks its code.
    ExecuterEnChargement([&] {
        FL = FM.Lire(l.Code);
        Afficher();
    });
    return FL.Code;
}

// Uses the loaded code, not the text in the field. The service was built with false, so a refusal
// here comes without the advice meant for the list.
bool TxVueFicheSimple::SupprimerFiche() { return SupprimerParService(FL.Code); }

// Taken from the loaded line, so typing changes nothing here until the row is saved, unlike the
// subtitle below.
TxIdentiteReference TxVueFicheSimple::Identite() { return {FL.Existant, FL.Code, FL.Libelle}; }

// Read from the fields, a new row's too: the banner follows what is typed.
QString TxVueFicheSimple::SousTitreFiche()
{
    // A table without ranks has no subtitle. The pointer is tested as well, since the field does
    // not exist before the constructor has made it.
    if (!FM.AvecOrdre || !FNbOrdre)
        return {};
    // An unticked box replaces the rank, and a table without that box counts as active. The price
    // note is added in both cases: rank 3 with the box ticked reads "Rang 3 dans le déroulant  -
    // prix TTC".
    QString s = FCbActif && !FCbActif->Coche() ? Traduire("Retiré de la saisie")
                                               : Format(Traduire("Rang %d dans le déroulant"), {Rang(FNbOrdre->Valeur())});
    if (FCbTtc && FCbTtc->Coche())
        s += Traduire("  -  prix TTC");
    return s;
}

} // namespace zov
