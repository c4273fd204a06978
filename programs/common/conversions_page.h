// conversions_page.h - the page of unit conversions both demonstrations show,
// printed through the console at the cursor in the colour the mode gives.
#pragma once

void conversions_page();
