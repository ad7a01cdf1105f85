/*
 * Shows the rows of MENTIONS as a list and edits one of them in a form. Building the list first
 * brings the computed mentions up to date from the company record, then describes a query that
 * turns group codes into a sort rank and a label. The form loads a record into FM, and saving
 * overlays a copy of FM with the editable controls before the copy replaces FM. A mention with the
 * Systeme flag keeps its group and condition, and a computed one also keeps its text out of the
 * user's hands. Keys travel as text and become integers in IdDeCle, where 0 stands for no record.
 */
#include "screens/29-settings/Mentions.h"

#include "core/EnregistrementIncertain.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "core/Types.h"
#include "data/lists/Source.h"
#include "data/reference/Societe.h"
#include "platform/rtl/Exception.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/ListeReference.h"


#include <cmath>

namespace zov {

namespace {

// Stored code, label for the form, short label for the list. The row order counts: ListeMentions
// takes the index as the sort rank and treats the fourth row as its ELSE case, so a row added or
// moved here means changing that loop as well.
const char* const Groupes[][3] = {
    {"OBLIGATOIRE", "Obligatoires", "Obligatoires"},
    {"PARTICULIERE", "Particulières (si applicable au document)", "Particulières"},
    {"EXONERATION", "Hors champ ou exonération (si applicable)", "Exonération"},
    {"AUTRE", "Autres mentions", "Autres"},
};

// Stored code, then label. The drop-down and LibelleQuandMention both read this table, so a new
// condition is entered once.
const char* const Conditions[][2] = {
    {"TOUJOURS", "Toujours"},
    {"AUTOLIQUIDATION", "Si autoliquidation"},
    {"FRANCHISE", "Si franchise en base de TVA"},
    {"ECO_CONTRIBUTION", "Si éco-contribution"},
    {"RETENUE_GARANTIE", "Si retenue de garantie"},
    {"EXONERATION", "Si exonération de TVA"},
};

// Translates first and makes the SQL literal afterwards, so the query itself returns labels in the
// user's language.
QString Cite(const char* texte) { return LitteralSql(Traduire(QString::fromUtf8(texte))); }

// "12" gives 12, while an empty, non-numeric or overflowing key gives 0. A negative number comes
// through as it is, which is why callers test for <= 0 and not for 0.
int32_t IdDeCle(const QString& cle)
{
    bool ok = false;
    const int v = Rogner(cle).toInt(&ok);
    return ok ? v : 0;
}

// Just the deletion is filled in. The views below override their own deletion and call
// TxMentions::Supprimer directly, to give the refusal in their own words.
TxServiceReference ServiceMentions()
{
    TxServiceReference s;
    s.Supprimer = [](const QString& cle) { TxMentions::Supprimer(IdDeCle(cle)); };
    return s;
}

} // namespace

// One wording for both places that refuse: the list's SupprimerCle and the form's SupprimerFiche.
QString RefusMentionSysteme()
{
    return Traduire("Cette mention est posée par le logiciel : elle ne se supprime pas. Décochez « Reprise dans les documents » "
                    "pour ne plus l'imprimer.");
}

// Case does not matter: "autre" gives "Autres mentions". A code outside the table comes back
// unchanged, so an unexpected value stays visible instead of turning blank.
QString LibelleGroupeMention(const QString& code)
{
    for (const auto& g : Groupes)
        if (code.compare(QLatin1String(g[0]), Qt::CaseInsensitive) == 0)
            return Traduire(QString::fromUtf8(g[1]));
    return code;
}

// Same rule as for the groups: "franchise" finds its label, an unknown or empty code is returned
// as it came.
QString LibelleQuandMention(const QString& code)
{
    for (const auto& c : Conditions)
        if (code.compare(QLatin1String(c[0]), Qt::CaseInsensitive) == 0)
            return Traduire(QString::fromUtf8(c[1]));
    return code;
}

// ----- List ----------------------------------------------------------------------------------

namespace {

// Called from the constructor's initializer list, so the refresh of the computed texts runs once
// for each view built, not each time the query is asked for.
TxListeReference ListeMentions()
{
    // The computed mentions show the company's current text; the list's
    // own upkeep, no person's save.
    try {
        // Has to be a named local declared before the call: it then covers the synchronisation and
        // ends with the try block, whereas a temporary would be gone before the next line.
        const TxTenuePoste tenue;
        TxMentions::SynchroniserCalculees(TxSocieteDal::Lire());
    } catch (const std::exception&) {
        // The list shows the stored texts.
    }
    TxListeReference d;
    d.Titre = Traduire("Mentions légales");
    d.CleFiche = QStringLiteral("PARAM.MENTIONS.FICHE");
    d.ChampCle = QStringLiteral("ID_MENTION");
    d.Singulier = Traduire("mention");
    d.Pluriel = Traduire("mentions");
    d.Feminin = true;
    // The text is built when the lambda is called, not when the list is described, so the labels
    // follow the language in force at that moment.
    d.Sql = [] {
        QString rang = QStringLiteral("CASE M.GROUPE");
        QString libelle = QStringLiteral("CASE M.GROUPE");
        // The first turn adds WHEN 'OBLIGATOIRE' THEN 1 to the rank and the matching short label
        // to the other CASE. It stops before the fourth row, which the ELSE branches supply: a
        // null or unknown group is thus ranked 4 and labelled "Autres" too.
        for (int i = 0; i < 3; ++i) {
            rang += QStringLiteral(" WHEN '%1' THEN %2").arg(QLatin1String(Groupes[i][0])).arg(i + 1);
            libelle += QStringLiteral(" WHEN '%1' THEN %2").arg(QLatin1String(Groupes[i][0]), Cite(Groupes[i][2]));
        }
        rang += QStringLiteral(" ELSE 4 END AS RANG");
        libelle += QStringLiteral(" ELSE ") + Cite(Groupes[3][2]) + QStringLiteral(" END AS GROUPE_LIBELLE");
        return QStringLiteral("SELECT M.ID_MENTION, ") + rang + QStringLiteral(", ") + libelle
               + QStringLiteral(", M.ORDRE, M.OBJET, M.TEXTE, M.CODE_NOTE, ") + CasOuiNon(QStringLiteral("M.INCLURE"))
               + QStringLiteral(" AS INCLUSE, M.QUAND, ") + CasOuiNon(QStringLiteral("M.SYSTEME"))
               + QStringLiteral(" AS SYSTEME FROM MENTIONS M");
    };
    // The field names repeat the columns and aliases of the query above and must change with them.
    // RANG and ORDRE are there for the sort below.
    d.Colonnes = {{QStringLiteral("GROUPE_LIBELLE"), Traduire("Groupe"), tcTexte, 120, true},
                  {QStringLiteral("OBJET"), Traduire("Objet"), tcTexte, 240, true},
                  {QStringLiteral("TEXTE"), Traduire("Texte"), tcTexte, 420},
                  {QStringLiteral("CODE_NOTE"), Traduire("Code note"), tcTexte, 80},
                  {QStringLiteral("INCLUSE"), Traduire("Incluse"), tcTexte, 70},
                  {QStringLiteral("QUAND"), Traduire("Quand"), tcTexte, 150},
                  {QStringLiteral("SYSTEME"), Traduire("Système"), tcTexte, 70, false, false},
                  {QStringLiteral("RANG"), Traduire("Rang"), tcEntier, 60, false, false},
                  {QStringLiteral("ORDRE"), Traduire("Ordre"), tcEntier, 60, false, false}};
    // The order in which documents take them.
    d.Tri = {{QStringLiteral("RANG"), stCroissant}, {QStringLiteral("ORDRE"), stCroissant}};
    return d;
}

} // namespace

TxVueMentions::TxVueMentions(QWidget* parent) : TxVueListeReference(ListeMentions(), parent) {}

// Replaces the service's deletion to control the message. An unusable key returns false without a
// word, an EZov from the data layer becomes the refusal warning and false, and exceptions of other
// types go on to the caller.
bool TxVueMentions::SupprimerCle(const QString& cle)
{
    const int32_t id = IdDeCle(cle);
    if (id <= 0)
        return false;
    try {
        TxMentions::Supprimer(id);
    } catch (const EZov&) {
        Alerter(TxPhrase::DuProgramme(RefusMentionSysteme()));
        return false;
    }
    return true;
}

// ----- Form ----------------------------------------------------------------------------------

TxVueFicheMention::TxVueFicheMention(QWidget* parent) : TxVueFicheReference(ServiceMentions(), parent)
{
    SetTitre(Traduire("Fiche mention"));
    SetTitres({.Nouveau = Traduire("Nouvelle mention"), .Objet = TxObjet::La(Traduire("mention"))});
    QWidget* p = AjouterPage(this, Traduire("Général"), 760, 390, GlypheDocument, Qt::ScrollBarAsNeeded);

    FLsGroupe = xPlacer(new TZov_ListeDeroulante, p, 20, 20, 320, 72);
    FLsGroupe->setObjectName(QStringLiteral("Groupe"));
    FLsGroupe->SetTitre(Traduire("Groupe"));
    FLsGroupe->SetAvecVide(false);
    FLsGroupe->SetAvecCode(false);
    // The entries carry the stored codes, so Valeur() can go straight into the record and into
    // LibelleGroupeMention.
    for (const auto& g : Groupes)
        FLsGroupe->Ajouter(QLatin1String(g[0]), Traduire(QString::fromUtf8(g[1])));
    FNbOrdre = xPlacer(new TZov_Nombre, p, 360, 20, 120, 72);
    FNbOrdre->setObjectName(QStringLiteral("Ordre"));
    FNbOrdre->SetTitre(Traduire("Ordre"));
    FNbOrdre->SetDecimales(0);
    FNbOrdre->SetMaximum(999);
    FNbOrdre->SetMessage(Traduire("Dans son groupe"));
    FLsQuand = xPlacer(new TZov_ListeDeroulante, p, 500, 20, 240, 72);
    FLsQuand->setObjectName(QStringLiteral("Quand"));
    FLsQuand->SetTitre(Traduire("Quand"));
    FLsQuand->SetAvecVide(false);
    FLsQuand->SetAvecCode(false);
    for (const auto& c : Conditions)
        FLsQuand->Ajouter(QLatin1String(c[0]), Traduire(QString::fromUtf8(c[1])));
    FChObjet = xPlacer(new TZov_Champ, p, 20, 100, 460, 72);
    FChObjet->setObjectName(QStringLiteral("Objet"));
    FChObjet->SetTitre(Traduire("Objet"));
    FChObjet->SetObligatoire(true);
    FChObjet->SetLongueurMax(60);
    FChCodeNote = xPlacer(new TZov_Champ, p, 500, 100, 240, 92);
    FChCodeNote->setObjectName(QStringLiteral("CodeNote"));
    FChCodeNote->SetTitre(Traduire("Code note"));
    FChCodeNote->SetLongueurMax(3);
    FChCodeNote->SetMajuscules(true);
    FChCodeNote->SetMessage(Traduire("REG, ABL, PMT, AAB, PMD, BLU, ABU… ; vide : imprimée, pas transmise"));
    FMmTexte = xPlacer(new TZov_Memo, p, 20, 180, 460, 150);
    FMmTexte->setObjectName(QStringLiteral("Texte"));
    FMmTexte->SetTitre(Traduire("Texte"));
    FMmTexte->SetOrthographe(true);
    FCbInclure = xPlacer(new TZov_Case, p, 500, 200, 240, 24);
    FCbInclure->setObjectName(QStringLiteral("Inclure"));
    FCbInclure->SetLibelle(Traduire("Reprise dans les documents"));
    FEtiCalculee = xPlacer(new TZov_Etiquette, p, 20, 340, 720, 40);
    FEtiCalculee->setObjectName(QStringLiteral("Calculee"));
    FEtiCalculee->SetRole(TxRoleTexte::rtFaible);
    FEtiCalculee->SetMultiligne(true);
    DefinirTailleNaturelle(780, 504);
    // Called once the controls exist, since it receives the form and not a list of controls.
    SurveillerControles(this);
    // The subtitle follows the chosen group and condition.
    for (TZov_ListeDeroulante* l : {FLsGroupe, FLsQuand})
        l->OnSelection = [this](QObject*) {
            // SousTitreFiche reads the two drop-downs, not FM, so redrawing the banner here shows
            // a choice that is not saved yet.
            MarquerModifiee();
            MajBandeau();
        };
}

// Must stay the same test as in Charger, or the form would announce a new mention while showing a
// stored one, or the reverse.
bool TxVueFicheMention::EstNouvelle(const QString& cle) { return IdDeCle(cle) <= 0; }

void TxVueFicheMention::Charger(const QString& cle)
{
    const int32_t id = IdDeCle(cle);
    // Comes first: the values, the locks and the note below are all taken from FM.
    FM = id <= 0 ? TxMentions::Nouvelle() : TxMentions::Lire(id);
    FLsGroupe->ChoisirCode(FM.Groupe);
    FNbOrdre->SetValeur(FM.Ordre);
    FLsQuand->ChoisirCode(FM.Quand);
    FChObjet->SetTexte(FM.Objet);
    FChCodeNote->SetTexte(FM.CodeNote);
    FCbInclure->SetCoche(FM.Inclure);
    // Ecrire applies the same rule on its side and leaves both fields of a system mention as
    // loaded.
    FLsGroupe->SetLectureSeule(FM.Systeme);
    FLsQuand->SetLectureSeule(FM.Systeme);
    // A computed text is composed from the company record at load time and shown locked; FM.Texte
    // is not what the user sees here, and Ecrire does not write the shown text back.
    if (FM.EstCalculee()) {
        FMmTexte->SetTexte(TxMentions::TexteMention(FM, TxSocieteDal::Lire()));
        FMmTexte->SetLectureSeule(true);
        FEtiCalculee->SetTexte(Traduire("Ce texte se compose depuis les renseignements généraux (forme juridique, capital, "
                                        "registre, ville, SIREN, code NAF) : il se change là-bas."));
    } else {
        // Both branches set the lock and the note, because a form that showed a computed mention
        // may load an ordinary one next.
        FMmTexte->SetTexte(FM.Texte);
        FMmTexte->SetLectureSeule(false);
        FEtiCalculee->SetTexte(FM.Systeme ? Traduire("Mention posée par le logiciel : son groupe et sa condition sont figés, le "
                                                     "texte, l'objet, le code de note et la reprise restent libres.")
                                          : QString());
    }
}

// Works on a copy: if Enregistrer throws, FM still holds the last loaded or saved state. The
// returned key is read after the copy back, so for a new mention it depends on the id that saving
// leaves in m.
QString TxVueFicheMention::Ecrire()
{
    TxMention m = FM;
    if (!m.Systeme) {
        m.Groupe = FLsGroupe->Valeur();
        m.Quand = FLsQuand->Valeur();
    }
    // The control holds a floating-point value; rounding gives 3 for 2.9999, where a plain cast
    // would give 2.
    m.Ordre = int32_t(std::lround(FNbOrdre->Valeur()));
    m.Objet = Rogner(FChObjet->Texte());
    m.CodeNote = Rogner(FChCodeNote->Texte()).toUpper();
    m.Inclure = FCbInclure->Coche();
    if (!m.EstCalculee()) {
        QString t = FMmTexte->Texte();
        // Trims the end alone, so an indent at the start survives: "Texte" followed by two line
        // breaks is stored as "Texte", and a text of blanks becomes empty.
        while (!t.isEmpty() && t.back().isSpace())
            t.chop(1);
        m.Texte = t;
    }
    TxMentions::Enregistrer(m);
    FM = m;
    return QString::number(FM.Id);
}

bool TxVueFicheMention::SupprimerFiche()
{
    // Tested before the data layer is called, so the refusal is a warning and not an error; false
    // tells the caller that nothing was deleted.
    if (FM.Systeme) {
        Alerter(TxPhrase::DuProgramme(RefusMentionSysteme()));
        return false;
    }
    TxMentions::Supprimer(FM.Id);
    return true;
}

// Uses the loaded object, so a title being retyped does not show until it is saved; a new mention
// falls back on the base class's title.
QString TxVueFicheMention::TitreFiche() { return FM.Existant() ? FM.Objet : TxVueFicheReference::TitreFiche(); }

// For example "Obligatoires  -  Toujours", from the current choices.
QString TxVueFicheMention::SousTitreFiche()
{
    return LibelleGroupeMention(FLsGroupe->Valeur()) + QStringLiteral("  -  ") + LibelleQuandMention(FLsQuand->Valeur());
}

} // namespace zov
