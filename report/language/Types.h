#pragma once
// The report engine's shared declarations in one include.
#include "report/language/Arbre.h"
#include "report/language/DocumentRendu.h"
#include "report/language/Interfaces.h"
#include "report/language/ModeleEdition.h"
#include "report/language/Valeur.h"
