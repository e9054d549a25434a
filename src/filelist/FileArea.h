#pragma once
// File areas: templates, matching, detection and the area collection.
// Chief header of the area model; users include this one.

#include "filelist/AreaCollection.h"
#include "filelist/AreaDetector.h"
#include "filelist/AreaMatch.h"
#include "filelist/AreaTemplate.h"
