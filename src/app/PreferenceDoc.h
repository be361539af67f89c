// Document preferences: the container of every parameter block and the document default files.
#pragma once
